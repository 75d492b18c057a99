#pragma once
// The C library's locale as the users have it. The GUI library sets it from
// the environment when the programs start (a Russian session: "," as the
// decimal mark); a plain test program stays in the "C" locale unless it asks.

#include <clocale>
#include <functional>
#include <string>

namespace testlocale {

// Runs check() under the environment's locale and under the Russian one when
// it is installed, then restores the locale the test had. `name` says which.
inline void underUserLocales(const std::function<void(const char* name)>& check) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"", "ru_RU.UTF-8"}) {
        if (!std::setlocale(LC_ALL, name)) continue;
        check(*name ? name : "environment");
    }
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace testlocale
