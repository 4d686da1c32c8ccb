// The Calc add-in component: one method per worksheet function (generated from the registration
// table), the wizard texts from the descriptions, and the service names Calc files it under.
#pragma once

#include <com/quentax/sheet/XQuentaxFunctions.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/lang/XServiceName.hpp>
#include <com/sun/star/sheet/XAddIn.hpp>
#include <com/sun/star/sheet/XCompatibilityNames.hpp>
#include <cppuhelper/implbase5.hxx>

#include "addin/frame.h"
#include "calc/calc_arguments.h"

// What the function wizard shows for one worksheet function.
struct CalcFunctionText {
    const char* name;
    int row;  // in the registration table
    const char* purpose;
    const char* argument_name[kMaxArgs];
    const char* argument_meaning[kMaxArgs];
};

// Every worksheet function Calc sees, in registration order.
extern const CalcFunctionText calc_function_texts[];
extern const int calc_function_count;

class QuentaxAddIn
    : public cppu::WeakImplHelper5<com::quentax::sheet::XQuentaxFunctions, css::sheet::XAddIn,
                                   css::sheet::XCompatibilityNames, css::lang::XServiceName,
                                   css::lang::XServiceInfo> {
public:
    QuentaxAddIn() = default;

#include "calc_methods.inc"

    // XAddIn
    rtl::OUString SAL_CALL getProgrammaticFuntionName(const rtl::OUString& display_name) override;
    rtl::OUString SAL_CALL getDisplayFunctionName(const rtl::OUString& name) override;
    rtl::OUString SAL_CALL getFunctionDescription(const rtl::OUString& name) override;
    rtl::OUString SAL_CALL getDisplayArgumentName(const rtl::OUString& name, sal_Int32 argument) override;
    rtl::OUString SAL_CALL getArgumentDescription(const rtl::OUString& name, sal_Int32 argument) override;
    rtl::OUString SAL_CALL getProgrammaticCategoryName(const rtl::OUString& name) override;
    rtl::OUString SAL_CALL getDisplayCategoryName(const rtl::OUString& name) override;
    // XLocalizable
    void SAL_CALL setLocale(const css::lang::Locale& locale) override { locale_ = locale; }
    css::lang::Locale SAL_CALL getLocale() override { return locale_; }
    // XCompatibilityNames
    css::uno::Sequence<css::sheet::LocalizedName> SAL_CALL getCompatibilityNames(
        const rtl::OUString& name) override;
    // XServiceName
    rtl::OUString SAL_CALL getServiceName() override;
    // XServiceInfo
    rtl::OUString SAL_CALL getImplementationName() override;
    sal_Bool SAL_CALL supportsService(const rtl::OUString& service) override;
    css::uno::Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override;

private:
    css::lang::Locale locale_;
};
