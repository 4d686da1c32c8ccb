// The registration table against the worksheet declarations, and what the host receives when
// the add-in opens.
#include "addin/registration_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "emulated_host/host_values.h"
#include "tests/addin/addin_fixture.h"

namespace {

std::string text(const char* counted_string) { return counted_string + 1; }

TEST(RegistrationTable, RowsAgreeWithDeclarations) {
    fill_table_lengths();
    std::set<std::string> names;
    int built = 0;
    for (const RegistrationRow& row : registration_table) {
        const std::string name = text(row.text[kProcedure]);
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_EQ(name, text(row.text[kFunctionText]));
        const std::string type = text(row.text[kTypeText]);
        EXPECT_EQ(type, std::string(type.size(), 'R')) << name;
        EXPECT_EQ(static_cast<int>(type.size()), argument_count(text(row.text[kArgumentText]).c_str()) + 1) << name;
        EXPECT_EQ(text(row.text[kMacroType]), "1");
        EXPECT_EQ(text(row.text[kCategory]), "QUENTAX Add-In");
        for (const char* s : row.text) EXPECT_EQ(static_cast<unsigned char>(s[0]), std::string(s + 1).size()) << name;
        if (row.function == nullptr) continue;
        ++built;
        EXPECT_EQ(row.function->name, name);
        EXPECT_EQ(row.function->arity, static_cast<int>(type.size()) - 1) << name;
        EXPECT_LE(row.function->range_args, row.function->arity) << name;
        EXPECT_LT(row.function->ret.index, row.function->arity) << name;
    }
    EXPECT_EQ(names.size(), 81u);
    EXPECT_GE(built, 6);
}

using OpenedAddin = AddinTest;

TEST_F(OpenedAddin, RegistersEveryBuiltFunctionWithItsStrings) {
    int built = 0;
    for (const RegistrationRow& row : registration_table) {
        const std::string name = text(row.text[kProcedure]);
        const Registration* r = host.find_function(name);
        if (row.function == nullptr) continue;
        ++built;
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->procedure, name);
        EXPECT_EQ(r->type_text, text(row.text[kTypeText]));
        EXPECT_EQ(r->argument_text, text(row.text[kArgumentText]));
        EXPECT_EQ(r->function_help, text(row.text[kFunctionHelp]));
        EXPECT_EQ(r->category, "QUENTAX Add-In");
        EXPECT_EQ(r->shortcut, "");
        EXPECT_EQ(r->argument_help.size(), 1u);
    }
    EXPECT_EQ(static_cast<int>(host.registrations().size()), built);
    EXPECT_EQ(host.outstanding(), 0) << "the add-in's own file name was released";
    const Registration* euro = host.find_function("euro");
    ASSERT_NE(euro, nullptr);
    EXPECT_EQ(euro->argument_text, "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType");
    EXPECT_EQ(euro->function_help, "European Option (Black-Scholes) ");
}

}  // namespace
