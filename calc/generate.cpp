// Writes everything function-specific in the Calc extension from the registration table and the
// descriptions beside each worksheet function: the UNO interface (IDL), the component's methods
// and wizard texts (C++ included by the component), and the extension's manifest, component list
// and description. A function added to the add-in reaches Calc through this program alone.
//
// generate OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "addin/registration_table.h"
#include "calc/names.h"
#include "cli/description.h"

namespace {

// The registered text of a row's field, past its length byte.
std::string field(const RegistrationRow& row, RegistrationField f) { return row.text[f] + 1; }

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> argument_names(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) names.push_back(trimmed(name));
    return names;
}

// A C++ string literal holding text exactly (UTF-8 bytes escaped in octal).
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

struct Function {
    int row;
    const WorksheetFunction* f;
    std::string purpose;
    std::vector<std::string> names;
    std::vector<std::string> meanings;
};

// What the wizard shows for one function: its purpose and, per argument, its name and meaning,
// with the argument's code table (RetType, OptType) appended where it has one. Where the
// description lacks something, the registration row's texts stand in.
bool describe(int index, const RegistrationRow& row, Function& out, std::string& error) {
    const WorksheetFunction& f = *row.function;
    out.row = index;
    out.f = &f;
    out.purpose = trimmed(field(row, kFunctionHelp));
    const std::vector<std::string> registered = argument_names(field(row, kArgumentText));
    Description d;
    if (f.description != nullptr && !parse_description(f.description, d, error)) {
        error = std::string(f.name) + ": " + error;
        return false;
    }
    if (d.described && !d.purpose.empty()) out.purpose = d.purpose;
    for (int i = 0; i < f.arity; ++i) {
        std::string name = i < static_cast<int>(registered.size()) ? registered[i] : "";
        std::string meaning;
        if (d.described && i < static_cast<int>(d.arguments.size())) {
            if (!d.arguments[i].name.empty()) name = d.arguments[i].name;
            meaning = d.arguments[i].meaning;
        }
        if (name.empty()) name = "Arg" + std::to_string(i + 1);
        for (const Description::CodeTable& table : d.code_tables) {
            if (table.argument != name) continue;
            std::string codes;
            for (const Description::Code& c : table.codes) {
                codes += (codes.empty() ? "" : "; ") + c.code + " " + c.meaning;
            }
            // The wizard shows the codes after the meaning, where the reference shows a table.
            const std::size_t below = meaning.find("the table below");
            if (below != std::string::npos) meaning.replace(below, 15, "the codes below");
            meaning += (meaning.empty() ? "" : ". Codes: ") + codes;
        }
        out.names.push_back(name);
        out.meanings.push_back(meaning);
    }
    return true;
}

bool is_range(const Function& fn, int i) { return i < fn.f->range_args; }

void write_idl(std::ostream& out, const std::vector<Function>& functions) {
    out << "// Generated from the registration table: one method per worksheet function.\n"
           "module com { module quentax { module sheet {\n"
           "interface " QX_CALC_INTERFACE_NAME " : com::sun::star::uno::XInterface {\n";
    for (const Function& fn : functions) {
        out << "    double " << fn.f->name << "(";
        for (int i = 0; i < fn.f->arity; ++i) {
            out << (i ? ", " : "") << "[in] "
                << (is_range(fn, i) ? "sequence< sequence< any > >" : "any") << " a" << i;
        }
        out << ");\n";
    }
    out << "};\n}; }; };\n";
}

// The method bodies, included inside the component's class: each hands its arguments to the
// one evaluation routine with the row of its worksheet function. Nothing may leave a method
// as an exception (the frame catches the bodies'; this catches a failed allocation of the
// arguments): a failure shows as #NUM!, as in the add-in.
void write_methods(std::ostream& out, const std::vector<Function>& functions) {
    out << "// Generated from the registration table: one method per worksheet function.\n";
    for (const Function& fn : functions) {
        out << "double SAL_CALL " << fn.f->name << "(";
        for (int i = 0; i < fn.f->arity; ++i) {
            out << (i ? ", " : "")
                << (is_range(fn, i) ? "const css::uno::Sequence<css::uno::Sequence<css::uno::Any>>& a"
                                    : "const css::uno::Any& a")
                << i;
        }
        out << ") override {\n    try {\n        CalcArgument args[] = {";
        for (int i = 0; i < fn.f->arity; ++i) out << (i ? ", " : "") << "CalcArgument(a" << i << ")";
        out << "};\n        return evaluate(" << fn.row << ", args);\n"
               "    } catch (...) {\n        return calc_error(kCalcErrorNum);\n    }\n}\n";
    }
}

void write_texts(std::ostream& out, const std::vector<Function>& functions) {
    out << "// Generated from the descriptions: {name, registration row, purpose, argument names,\n"
           "// argument meanings}.\n";
    for (const Function& fn : functions) {
        out << "{" << literal(fn.f->name) << ", " << fn.row << ", " << literal(fn.purpose) << ",\n {";
        for (const std::string& n : fn.names) out << literal(n) << ", ";
        out << "},\n {";
        for (const std::string& m : fn.meanings) out << literal(m) << ",\n  ";
        out << "}},\n";
    }
}

void write_components(std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<components xmlns=\"http://openoffice.org/2010/uno-components\">\n"
           "  <component loader=\"com.sun.star.loader.SharedLibrary\" environment=\"gcc3\"\n"
           "             uri=\"" QX_CALC_LIBRARY "\">\n"
           "    <implementation name=\"" QX_CALC_IMPLEMENTATION "\"\n"
           "                    constructor=\"" QX_CALC_CONSTRUCTOR "\">\n"
           "      <service name=\"com.sun.star.sheet.AddIn\"/>\n"
           "      <service name=\"" QX_CALC_SERVICE "\"/>\n"
           "    </implementation>\n"
           "  </component>\n"
           "</components>\n";
}

void write_manifest(std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<manifest:manifest xmlns:manifest=\"http://openoffice.org/2001/manifest\">\n"
           "  <manifest:file-entry manifest:full-path=\"" QX_CALC_TYPES "\"\n"
           "    manifest:media-type=\"application/vnd.sun.star.uno-typelibrary;type=RDB\"/>\n"
           "  <manifest:file-entry manifest:full-path=\"" QX_CALC_COMPONENTS "\"\n"
           "    manifest:media-type=\"application/vnd.sun.star.uno-components;platform=Linux_x86_64\"/>\n"
           "</manifest:manifest>\n";
}

void write_description(std::ostream& out, std::size_t functions) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<description xmlns=\"http://openoffice.org/extensions/description/2006\"\n"
           "             xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
           "  <identifier value=\"" QX_CALC_EXTENSION_ID "\"/>\n"
           "  <version value=\"" QX_CALC_EXTENSION_VERSION "\"/>\n"
           "  <platform value=\"linux_x86_64\"/>\n"
           "  <display-name>\n"
           "    <name lang=\"en-US\">"
        << xml_escaped("QUENTAX: " + std::to_string(functions) + " option pricing functions")
        << "</name>\n"
           "  </display-name>\n"
           "</description>\n";
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
    // Written only when changed, so that an unchanged table rebuilds nothing downstream.
    std::ifstream old(path, std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (old && current.str() == text) return true;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_DIR\n";
        return 2;
    }
    fill_table_lengths();
    std::vector<Function> functions;
    for (int i = 0; i < kRegistrationRows; ++i) {
        if (registration_table[i].function == nullptr) continue;
        Function fn;
        std::string error;
        if (!describe(i, registration_table[i], fn, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        functions.push_back(fn);
    }
    const std::filesystem::path dir = argv[1];
    std::ostringstream idl, methods, texts, components, manifest, description;
    write_idl(idl, functions);
    write_methods(methods, functions);
    write_texts(texts, functions);
    write_components(components);
    write_manifest(manifest);
    write_description(description, functions.size());
    const bool ok = write_file(dir / (QX_CALC_INTERFACE_NAME ".idl"), idl.str()) &&
                    write_file(dir / "calc_methods.inc", methods.str()) &&
                    write_file(dir / "calc_texts.inc", texts.str()) &&
                    write_file(dir / "oxt" / QX_CALC_COMPONENTS, components.str()) &&
                    write_file(dir / "oxt" / "META-INF" / "manifest.xml", manifest.str()) &&
                    write_file(dir / "oxt" / "description.xml", description.str());
    if (!ok) {
        std::cerr << "cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
