#pragma once
// libcurl's process-wide set-up, done once before the first use.
namespace kel::web::detail {

void EnsureCurl();

}  // namespace kel::web::detail
