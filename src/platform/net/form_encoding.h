#pragma once
// Form fields as they go on the wire: every name and value percent-escaped (all but letters, digits and
// "-._~"), pairs joined by "&", the same text as a POST body or a GET query.

#include <string>
#include <utility>
#include <vector>

namespace platform {

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string PercentEscape(const std::string& text);
std::string FormEncode(const FormFields& fields);
// The address with the fields appended as its query ("?" or, when it already has a query, "&").
std::string WithQuery(const std::string& url, const FormFields& fields);

}  // namespace platform
