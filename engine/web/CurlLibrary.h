#pragma once
// libcurl, opened (dlopen) and set up by the first web request that goes out
// (CurlTransport.cpp), so a run that never goes on the web never loads it and
// the TLS, Kerberos and LDAP libraries behind it. The functions the web code
// calls. Not in the browser build: its requests go through fetch.
#include <curl/curl.h>

namespace kel::web::detail {

struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

// Opened and started once, from whichever thread asks first; nullptr when
// libcurl cannot be opened (said once in the log).
const CurlApi* Curl();

}  // namespace kel::web::detail
