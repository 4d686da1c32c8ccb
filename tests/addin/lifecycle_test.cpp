// The add-in's lifecycle through the emulated host: the requests each entry point makes, in
// order, and what the host is left with (registrations, names, menu, alerts, help requests).
#include <gtest/gtest.h>

#include <string>

#include "addin/registration_table.h"
#include "tests/addin/addin_fixture.h"

namespace {

class Lifecycle : public AddinTest {
protected:
    void TearDown() override {
        // After each test: no host request received a null argument, every value the host handed
        // out was freed, and nothing else was freed.
        EXPECT_EQ(host.null_arguments(), 0) << "a host request got a null argument: the pool filled";
        EXPECT_EQ(host.outstanding(), 0);
        EXPECT_EQ(host.bad_frees(), 0);
    }

    int count_calls(int function) const {
        int n = 0;
        for (const auto& c : host.call_log()) n += c.function == function;
        return n;
    }

    int menus_named_quentax() const {
        int n = 0;
        // Counts menus on bar 10 with exactly this caption, so a duplicate added menu shows up as
        // 2.
        for (const std::string& m : host.menus(10)) n += m == "QUENT&AX";
        return n;
    }

    const Registration* registration(const std::string& procedure) const {
        for (const Registration& r : host.registrations()) {
            if (r.procedure == procedure) return &r;
        }
        return nullptr;
    }

    // Counts rows that carry a built worksheet function, which is the number of names those rows
    // define.
    int built_functions() const {
        int n = 0;
        for (const RegistrationRow& row : registration_table) n += row.function != nullptr;
        return n;
    }
};

TEST_F(Lifecycle, OpenRegistersEverythingInOrderAndAddsTheMenu) {
    const auto& log = host.call_log();
    // Open sends one xlGetName, one request per registration row and per command row, then
    // xlfGetBar, xlfAddMenu and xlFree.
    ASSERT_EQ(log.size(), 1u + kRegistrationRows + kCommandRows + 3u);
    EXPECT_EQ(log[0].function, xlGetName);
    for (int i = 0; i < kRegistrationRows; ++i) {
        const auto& call = log[1 + i];
        EXPECT_EQ(call.function, xlfRegister);
        ASSERT_EQ(call.args.size(), 11u);
        // The second register argument is the procedure name: the table string without its leading
        // character, in quotes.
        EXPECT_EQ(call.args[1], "\"" + std::string(registration_table[i].text[kProcedure] + 1) + "\"");
    }
    // Command rows register with 8 arguments, against 11 for worksheet functions.
    for (int i = 0; i < kCommandRows; ++i) EXPECT_EQ(log[1 + kRegistrationRows + i].args.size(), 8u);
    const auto& bar = log[1 + kRegistrationRows + kCommandRows];
    EXPECT_EQ(bar.function, xlfGetBar);
    // Bar 10 is asked whether a QUENTAX menu already exists before one is added.
    EXPECT_EQ(bar.args, (std::vector<std::string>{"int:10", "\"QUENTAX\"", "int:0"}));
    EXPECT_EQ(log[log.size() - 2].function, xlfAddMenu);
    // The 3x5 menu table is inserted before the Help menu.
    EXPECT_EQ(log[log.size() - 2].args, (std::vector<std::string>{"10", "{3 x 5}", "\"Help\""}));
    EXPECT_EQ(log.back().function, xlFree);
    EXPECT_EQ(log.back().args.size(), 2u);

    // The commands, and the menu in front of Help.
    const Registration* help = registration("QUENTAX_Help");
    const Registration* exit = registration("QUENTAX_Exit");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(help->type_text, "A");
    EXPECT_EQ(help->function_text, "QUENTAX_Help");
    EXPECT_EQ(help->argument_text, "");
    EXPECT_EQ(help->macro_type, "2");
    EXPECT_EQ(help->category, "QUENTAX Add-In");
    EXPECT_EQ(help->shortcut, "m");
    EXPECT_EQ(exit->shortcut, "n");
    EXPECT_EQ(host.menus(10), (std::vector<std::string>{"&File", "&Edit", "QUENT&AX", "&Help"}));
    EXPECT_EQ(host.menu_items(10, "QUENTAX"),
              (std::vector<std::vector<std::string>>{
                  {"QUENTAX &Help", "QUENTAX_Help", "", "QUENTAX Help", ""},
                  {"QUENTAX E&xit", "QUENTAX_Exit", "", "Close the QUENTAX.XLL", ""}}));
    EXPECT_EQ(static_cast<int>(host.defined_names().size()), built_functions() + kCommandRows);
}

TEST_F(Lifecycle, OpeningTwiceAddsOneMenu) {
    // The fixture has already opened the add-in, so a second open finds the menu and adds none.
    host.clear_call_log();
    EXPECT_EQ(host.run_entry("xlAutoOpen"), 1);
    EXPECT_EQ(menus_named_quentax(), 1);
    EXPECT_EQ(count_calls(xlfAddMenu), 0);
}

TEST_F(Lifecycle, CloseDeletesNamesAndMenuAndQuitsHelp) {
    host.clear_call_log();
    EXPECT_EQ(host.run_entry("xlAutoClose"), 1);
    // Close sends one xlfSetName per row and command, which deletes every defined name, and one
    // xlfDeleteMenu.
    EXPECT_EQ(count_calls(xlfSetName), kRegistrationRows + kCommandRows);
    EXPECT_EQ(count_calls(xlfDeleteMenu), 1);
    EXPECT_TRUE(host.defined_names().empty());
    EXPECT_EQ(menus_named_quentax(), 0);
    if (kHostPlaysTheSystem) {
        ASSERT_EQ(host.help_requests().size(), 1u);
        // Help command 2 asks the viewer to quit.
        EXPECT_EQ(host.help_requests()[0].second, 2u);
    }
    // Open, close, open again: the tables' strings are still good.
    EXPECT_EQ(host.run_entry("xlAutoOpen"), 1);
    EXPECT_EQ(menus_named_quentax(), 1);
    EXPECT_NE(host.find_function("EURO"), nullptr);
}

TEST_F(Lifecycle, CloseAfterTheMenuWasRemovedByHand) {
    // With the menu already gone, close still asks xlfGetBar but deletes nothing.
    host.remove_menu(10, "QUENTAX");
    host.clear_call_log();
    host.run_entry("xlAutoClose");
    EXPECT_EQ(count_calls(xlfGetBar), 1);
    EXPECT_EQ(count_calls(xlfDeleteMenu), 0);
}

TEST_F(Lifecycle, AddInManagerInfo) {
    struct Case {
        const char* note;
        XLOPER* action;
        bool long_name;
    };
    // Action 1, given as a number, a string or an integer, returns the long name "QUENTAX". Every
    // other action gets #VALUE!.
    const Case cases[] = {
        {"1", values.number(1), true},         {"1.0", values.number(1.0), true},
        {"\"1\"", values.string("1"), true},   {"integer 1", values.integer(1), true},
        {"2", values.number(2), false},        {"text", values.string("abc"), false},
        {"missing", values.missing(), false},
    };
    for (const Case& c : cases) {
        const XLOPER* info = host.run_entry("xlAddInManagerInfo", c.action);
        ASSERT_NE(info, nullptr);
        if (c.long_name) {
            ASSERT_EQ(info->xltype, xltypeStr) << c.note;
            EXPECT_EQ(text_of(info->val.str), "QUENTAX") << c.note;
        } else {
            ASSERT_EQ(info->xltype, xltypeErr) << c.note;
            EXPECT_EQ(info->val.err, xlerrValue) << c.note;
        }
    }
}

TEST_F(Lifecycle, ExitUnregistersEverythingThenCloses) {
    host.clear_call_log();
    EXPECT_EQ(host.run_entry("QUENTAX_Exit"), 1);
    const auto& log = host.call_log();
    // Exit looks up each registered id and unregisters it, in pairs and in row order, then frees
    // the name and runs close.
    ASSERT_GE(log.size(), 1u + 2u * (kRegistrationRows + kCommandRows));
    EXPECT_EQ(log[0].function, xlGetName);
    for (int i = 0; i < kRegistrationRows + kCommandRows; ++i) {
        EXPECT_EQ(log[1 + 2 * i].function, xlfRegisterId) << i;
        EXPECT_EQ(log[2 + 2 * i].function, xlfUnregister) << i;
    }
    EXPECT_EQ(log[1 + 2 * (kRegistrationRows + kCommandRows)].function, xlFree);
    EXPECT_EQ(count_calls(xlfSetName), kRegistrationRows + kCommandRows) << "then closes";
    EXPECT_TRUE(host.registrations().empty());
    EXPECT_TRUE(host.defined_names().empty());
    EXPECT_EQ(menus_named_quentax(), 0);
}

TEST_F(Lifecycle, RegisterOnDemand) {
    host.run_entry("QUENTAX_Exit");
    ASSERT_TRUE(host.registrations().empty());
    // Lookup ignores case: "eURo" registers EURO. The answer itself is #VALUE!.
    const XLOPER* answer = host.run_entry("xlAutoRegister", values.string("eURo"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->xltype, xltypeErr);
    EXPECT_EQ(answer->val.err, xlerrValue);
    ASSERT_EQ(host.registrations().size(), 1u);
    EXPECT_EQ(host.registrations()[0].procedure, "EURO");
    EXPECT_EQ(host.registrations()[0].argument_text, "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType");
    host.run_entry("xlAutoRegister", values.string("quentax_exit"));
    EXPECT_NE(registration("QUENTAX_Exit"), nullptr);
    // An unknown name, a prefix ("EUR") and a non-string register nothing, so only EURO and
    // QUENTAX_Exit remain.
    host.run_entry("xlAutoRegister", values.string("NOSUCH"));
    host.run_entry("xlAutoRegister", values.string("EUR"));
    host.run_entry("xlAutoRegister", values.number(1));
    EXPECT_EQ(host.registrations().size(), 2u);
}

TEST_F(Lifecycle, HelpFileBesideTheAddin) {
    if (!kHostPlaysTheSystem) GTEST_SKIP() << "the system's own help viewer and module paths serve here";
    struct Case {
        std::string module;
        std::string help;  // empty: the add-in's own message instead
    };
    // The help path buffer holds 255 characters: a 254-character add-in path is the longest
    // whose folder, "Quentax.hlp" and the terminating zero fit.
    const std::string longest(240, 'a'), too_long(241, 'a');
    const Case cases[] = {
        {"C:\\addins\\QUENTAX.xll", "C:\\addins\\Quentax.hlp"},
        {"D:\\QUENTAX.XLL", "D:\\Quentax.hlp"},
        {"/opt/sheet/quentax.xll", "/opt/sheet/Quentax.hlp"},
        {"C:\\addins\\other.xll", ""},
        {"C:" + longest + "\\QUENTAX.xll", "C:" + longest + "\\Quentax.hlp"},
        {"C:" + too_long + "\\QUENTAX.xll", ""},
    };
    for (const Case& c : cases) {
        host.set_module_path(c.module);
        const std::size_t helps = host.help_requests().size(), alerts = host.alerts().size();
        EXPECT_EQ(host.run_entry("QUENTAX_Help"), 1);
        if (c.help.empty()) {
            EXPECT_EQ(host.help_requests().size(), helps) << c.module;
            ASSERT_EQ(host.alerts().size(), alerts + 1) << c.module;
            EXPECT_EQ(host.alerts().back().first.rfind("Could not found the help file for Quentax.\n", 0), 0u);
            EXPECT_EQ(host.alerts().back().second, 2);
        } else {
            ASSERT_EQ(host.help_requests().size(), helps + 1) << c.module;
            // Help command 11 opens the file found beside the add-in.
            EXPECT_EQ(host.help_requests().back(), (std::pair<std::string, unsigned>{c.help, 11u}));
        }
    }
    // Closing tells the viewer to quit the file it last opened.
    host.set_module_path("C:\\addins\\QUENTAX.xll");
    host.run_entry("QUENTAX_Help");
    host.run_entry("xlAutoClose");
    // Close quits the file opened last, with command 2.
    EXPECT_EQ(host.help_requests().back(), (std::pair<std::string, unsigned>{"C:\\addins\\Quentax.hlp", 2u}));
}

TEST_F(Lifecycle, AddAndRemoveShowMessages) {
    EXPECT_EQ(host.run_entry("xlAutoAdd"), 1);
    EXPECT_EQ(host.run_entry("xlAutoRemove"), 1);
    ASSERT_EQ(host.alerts().size(), 2u);
    const std::string& added = host.alerts()[0].first;
    // The add message starts with fixed text, then the build time ("built on ... at ...") and a
    // support line, shown with alert type 2.
    EXPECT_EQ(added.rfind("Adding QUENTAX.XLL\n built on ", 0), 0u) << added;
    EXPECT_NE(added.find(" at "), std::string::npos);
    EXPECT_NE(added.find("Support: "), std::string::npos);
    EXPECT_EQ(host.alerts()[0].second, 2);
    EXPECT_EQ(host.alerts()[1], (std::pair<std::string, int>{"Removing QUENTAX.XLL ", 2}));
}

}  // namespace
