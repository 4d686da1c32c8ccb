// The shipped component library, loaded as Calc loads it and created through the constructor its
// component list names: the same sample of calls as the in-process tests, answered by the
// library's own host stand-in, against the command line.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <com/quentax/sheet/XQuentaxFunctions.hpp>
#include <com/sun/star/sheet/XAddIn.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "calc/names.h"
#include "tests/calc/calc_test_support.h"

namespace {

using Constructor = css::uno::XInterface* (*)(css::uno::XComponentContext*,
                                              const css::uno::Sequence<css::uno::Any>&);

class ShippedLibrary : public testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(QUENTAX_CALC_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        const auto create = reinterpret_cast<Constructor>(dlsym(library_, QX_CALC_CONSTRUCTOR));
        ASSERT_NE(create, nullptr) << QX_CALC_CONSTRUCTOR;
        instance_ = css::uno::Reference<css::uno::XInterface>(
            create(nullptr, css::uno::Sequence<css::uno::Any>()), SAL_NO_ACQUIRE);
        ASSERT_TRUE(instance_.is());
    }
    void TearDown() override {
        instance_.clear();
        if (library_ != nullptr) dlclose(library_);
    }
    void* library_ = nullptr;
    css::uno::Reference<css::uno::XInterface> instance_;
};

TEST_F(ShippedLibrary, AnswersAsTheCommandLine) {
    css::uno::Reference<com::quentax::sheet::XQuentaxFunctions> functions(instance_, css::uno::UNO_QUERY);
    ASSERT_TRUE(functions.is());
    calc_test::expect_sample_as_command_line(functions);
    css::uno::Reference<css::sheet::XAddIn> addin(instance_, css::uno::UNO_QUERY);
    ASSERT_TRUE(addin.is());
    EXPECT_EQ(addin->getDisplayFunctionName("basvol2d"), "BASVOL2d");
}

}  // namespace
