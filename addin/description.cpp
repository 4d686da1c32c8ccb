#include "addin/description.h"

#include <cstring>
#include <string>
#include <vector>

#include "addin/registration_table.h"

namespace {

// The folder below models/ in a source path, or "other".
std::string family_of(const char* source) {
    if (source == nullptr) return "other";
    const std::string path = source;
    const std::size_t at = path.rfind("models/");
    if (at == std::string::npos) return "other";
    const std::size_t begin = at + std::strlen("models/");
    const std::size_t end = path.find_first_of("/\\", begin);
    return path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

struct Table {
    std::vector<std::string> families;  // stable storage for the family texts
    std::vector<QxDescription> entries;
};

// Built once from the registration table: its rows in order (a row whose model is not built
// yet has no entry), then each export once.
const Table& table() {
    static const Table built = [] {
        Table t;
        t.families.reserve(2 * kRegistrationRows);
        for (const RegistrationRow& row : registration_table) {
            const WorksheetFunction* f = row.function;
            if (f == nullptr) continue;
            t.families.push_back(family_of(f->source));
            t.entries.push_back({f->name, t.families.back().c_str(), f->description, nullptr});
        }
        // An export follows the plain name rather than its x twin (dAMER follows AMER).
        for (const bool x_twins : {false, true}) {
            for (const RegistrationRow& row : registration_table) {
                const WorksheetFunction* f = row.function;
                if (f == nullptr || f->export_name == nullptr || (f->name[0] == 'x') != x_twins) {
                    continue;
                }
                bool seen = false;
                for (const QxDescription& e : t.entries) {
                    seen = seen || std::strcmp(e.name, f->export_name) == 0;
                }
                if (seen) continue;
                t.families.push_back(family_of(f->source));
                t.entries.push_back(
                    {f->export_name, t.families.back().c_str(), f->export_description, f->name});
            }
        }
        return t;
    }();
    return built;
}

}  // namespace

extern "C" QX_EXPORT const QxDescription* QX_CALL QUENTAX_Describe(int index) {
    try {
        const Table& t = table();
        if (index < 0 || index >= static_cast<int>(t.entries.size())) return nullptr;
        return &t.entries[static_cast<std::size_t>(index)];
    } catch (...) {
        return nullptr;
    }
}
