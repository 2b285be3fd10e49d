/*
 * Binds libcurl's functions at run time into one static table, so a caller gets either the
 * complete table or null.
 */
#if !defined(__EMSCRIPTEN__)

#include "engine/web/CurlLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace kel::web::detail {

const CurlApi* Curl() {
    // The initializer runs once even when threads race for it, the others waiting; a failure is
    // kept too, so later calls return null without another try.
    static const CurlApi* api = [] {
        static SharedLibrary library({"libcurl.so.4", "libcurl.so"});
        static CurlApi a;
        SharedLibrary& l = library;
        // The chain stops at the first function that fails to bind, and that one failure rejects
        // the whole library.
        bool ok = l.Bind(a.global_init, "curl_global_init") && l.Bind(a.easy_init, "curl_easy_init") &&
                  l.Bind(a.easy_setopt, "curl_easy_setopt") && l.Bind(a.easy_getinfo, "curl_easy_getinfo") &&
                  l.Bind(a.easy_strerror, "curl_easy_strerror") && l.Bind(a.easy_cleanup, "curl_easy_cleanup") &&
                  l.Bind(a.multi_init, "curl_multi_init") && l.Bind(a.multi_add_handle, "curl_multi_add_handle") &&
                  l.Bind(a.multi_remove_handle, "curl_multi_remove_handle") &&
                  l.Bind(a.multi_perform, "curl_multi_perform") && l.Bind(a.multi_info_read, "curl_multi_info_read") &&
                  l.Bind(a.multi_cleanup, "curl_multi_cleanup");
        if (!ok) {
            log::Error(ErrorItem::NoCurl, {l.Error()});
            return static_cast<const CurlApi*>(nullptr);
        }
        // Done before the table is handed out, since curl's global setup must precede its other
        // calls.
        a.global_init(CURL_GLOBAL_DEFAULT);
        return static_cast<const CurlApi*>(&a);
    }();
    return api;
}

}  // namespace kel::web::detail

#endif
