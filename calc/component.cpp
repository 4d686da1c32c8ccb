/*
 * Answers Calc's function wizard and service queries from calc_function_texts, the table generated
 * into calc_texts.inc. Every lookup by name goes through find, a linear scan that ignores ASCII
 * case. An unknown name yields an empty string or an empty sequence, never an error. Display,
 * programmatic and compatibility names are all the same stored name, and the category is the fixed
 * "Add-In". The exported factory creates the component and returns it holding one reference for
 * the caller.
 */
#include "calc/component.h"

#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/supportsservice.hxx>

#include <cstring>

#include "calc/names.h"

const CalcFunctionText calc_function_texts[] = {
#include "calc_texts.inc"
};
// The count is taken from the array's size, so it follows whatever the included table holds.
const int calc_function_count = sizeof calc_function_texts / sizeof calc_function_texts[0];

namespace {

rtl::OUString text(const char* utf8) {
    // A null pointer gives an empty string. Argument slots past a function's arity are left null
    // in the table, so they show as empty text.
    return utf8 == nullptr ? rtl::OUString() : rtl::OUString(utf8, std::strlen(utf8), RTL_TEXTENCODING_UTF8);
}

// The function of a programmatic (method) name; case is ignored, as Calc ignores it.
const CalcFunctionText* find(const rtl::OUString& name) {
    for (int i = 0; i < calc_function_count; ++i) {
        // The first entry that matches wins.
        if (name.equalsIgnoreAsciiCaseAscii(calc_function_texts[i].name)) return &calc_function_texts[i];
    }
    return nullptr;
}

const char* argument_field(const rtl::OUString& name, sal_Int32 argument, bool meaning) {
    const CalcFunctionText* f = find(name);
    // The index is checked against kMaxArgs, not against the function's arity. A position past the
    // arity but below kMaxArgs reads a null slot, and text turns that into an empty string.
    if (f == nullptr || argument < 0 || argument >= kMaxArgs) return nullptr;
    return meaning ? f->argument_meaning[argument] : f->argument_name[argument];
}

// The fixed category Calc files add-in functions under.
constexpr char kCategory[] = "Add-In";

}  // namespace

rtl::OUString QuentaxAddIn::getProgrammaticFuntionName(const rtl::OUString& display_name) {
    // Both directions return the same stored name, because the table keeps a single name per
    // function.
    const CalcFunctionText* f = find(display_name);
    return f == nullptr ? rtl::OUString() : text(f->name);
}

rtl::OUString QuentaxAddIn::getDisplayFunctionName(const rtl::OUString& name) {
    const CalcFunctionText* f = find(name);
    return f == nullptr ? rtl::OUString() : text(f->name);
}

rtl::OUString QuentaxAddIn::getFunctionDescription(const rtl::OUString& name) {
    const CalcFunctionText* f = find(name);
    return f == nullptr ? rtl::OUString() : text(f->purpose);
}

rtl::OUString QuentaxAddIn::getDisplayArgumentName(const rtl::OUString& name, sal_Int32 argument) {
    return text(argument_field(name, argument, false));
}

rtl::OUString QuentaxAddIn::getArgumentDescription(const rtl::OUString& name, sal_Int32 argument) {
    return text(argument_field(name, argument, true));
}

rtl::OUString QuentaxAddIn::getProgrammaticCategoryName(const rtl::OUString&) {
    return rtl::OUString::createFromAscii(kCategory);
}

rtl::OUString QuentaxAddIn::getDisplayCategoryName(const rtl::OUString&) {
    return rtl::OUString::createFromAscii(kCategory);
}

css::uno::Sequence<css::sheet::LocalizedName> QuentaxAddIn::getCompatibilityNames(
    const rtl::OUString& name) {
    const CalcFunctionText* f = find(name);
    if (f == nullptr) return {};
    // Exactly one en-US name is given, the function's own name.
    css::uno::Sequence<css::sheet::LocalizedName> names(1);
    names.getArray()[0] = css::sheet::LocalizedName(
        css::lang::Locale("en", "US", rtl::OUString()), text(f->name));
    return names;
}

rtl::OUString QuentaxAddIn::getServiceName() { return QX_CALC_SERVICE; }

rtl::OUString QuentaxAddIn::getImplementationName() { return QX_CALC_IMPLEMENTATION; }

sal_Bool QuentaxAddIn::supportsService(const rtl::OUString& service) {
    return cppu::supportsService(this, service);
}

css::uno::Sequence<rtl::OUString> QuentaxAddIn::getSupportedServiceNames() {
    // These are the same two services the generated component list declares for this
    // implementation.
    css::uno::Sequence<rtl::OUString> names(2);
    names.getArray()[0] = "com.sun.star.sheet.AddIn";
    names.getArray()[1] = QX_CALC_SERVICE;
    return names;
}

// The constructor the component list names: Calc creates the add-in through it.
extern "C" SAL_DLLPUBLIC_EXPORT css::uno::XInterface* com_quentax_sheet_QuentaxAddIn_get_implementation(
    css::uno::XComponentContext*, const css::uno::Sequence<css::uno::Any>&) {
    QuentaxAddIn* addin = new QuentaxAddIn;
    // The new object is acquired before it is returned, so the caller receives one reference. The
    // static_cast to OWeakObject picks a single XInterface base out of the several interfaces the
    // class inherits.
    addin->acquire();
    return static_cast<cppu::OWeakObject*>(addin);
}
