// The names Calc knows the extension by. Calc stores a formula of ours in a workbook as
// "<service name in capitals>.<method>" (COM.QUENTAX.SHEET.QUENTAXADDIN.EURO): the service name
// and the method names (the registered names) must never change, or saved workbooks lose their
// formulas.
#pragma once

#define QX_CALC_MODULE "com.quentax.sheet"
#define QX_CALC_SERVICE QX_CALC_MODULE ".QuentaxAddIn"
#define QX_CALC_IMPLEMENTATION QX_CALC_MODULE ".QuentaxAddInImpl"
// The interface holding one method per worksheet function, generated from the registration table.
#define QX_CALC_INTERFACE_NAME "XQuentaxFunctions"
#define QX_CALC_INTERFACE QX_CALC_MODULE "." QX_CALC_INTERFACE_NAME
// The extension's identity for Calc's extension manager, and its version.
#define QX_CALC_EXTENSION_ID "com.quentax.calc"
#define QX_CALC_EXTENSION_VERSION "1.0.0"
// The shared library, the type library and the component list inside QUENTAX.oxt.
#define QX_CALC_LIBRARY "quentax_calc.so"
#define QX_CALC_TYPES "quentax.rdb"
#define QX_CALC_COMPONENTS "quentax.components"
// The constructor function named in the component list.
#define QX_CALC_CONSTRUCTOR "com_quentax_sheet_QuentaxAddIn_get_implementation"
