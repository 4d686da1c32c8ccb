/* An outside C program calling QuentaxDLL through its installed header: published numbers,
   documented markers and refusals. */
#include <math.h>
#include <stdio.h>

#include "QuentaxDLL.h"

static int failures = 0;

static void expect(const char* what, double value, double status, double want, double want_status) {
    if (fabs(value - want) > 1e-10 || status != want_status) {
        printf("FAIL: %s gave %.17g (status %g), want %.17g (status %g)\n", what, value, status,
               want, want_status);
        ++failures;
    }
}

int main(void) {
    double status = 1.0;
    double v = dEURO(100, 100, 0.05, 0.02, 0.2, 365.25, 1, 0, &status);
    expect("dEURO", v, status, 9.22699398842935, 0.0);
    v = dEURO(100, 100, 0.05, 0.02, 0.2, 365.25, 1, 9, &status);
    expect("dEURO RetType 9", v, status, 0.0, -1.0);
    v = dEURO(100, 100, 0.05, 0.02, NAN, 365.25, 1, 0, &status);
    expect("dEURO Vol NaN", v, status, 0.0, -1.0);
    v = dAMER(100, 105, 182.625, 0.08, 0.04, 0.3, 0, 8, &status);
    expect("dAMER RetType 8", v, status, 0.0, 0.0);
    v = dBRRR(100, 100, 0.25, 0.08, 0.04, 182.625, 90, 3, 1, 0, 6, &status);
    expect("dBRRR RetType 6", v, status, -99.0, 0.0);
    v = dCMPDV(100, 5, 100, 91.3125, 365.25, 0.05, 0.02, 0.2, 0.25, 1, 6, &status);
    expect("dCMPDV RetType 6", v, status, 0.0, -1.0);
    /* Spread call less spread put on futures, one year given in years: exp(-rT)(A - B - K). */
    {
        double call_status = 1.0, put_status = 1.0;
        double call = dSPRDOPT(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 1.0, 1, 0, &call_status);
        double put = dSPRDOPT(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 1.0, 0, 0, &put_status);
        expect("dSPRDOPT parity", call - put, call_status + put_status, exp(-0.05) * 5.0, 0.0);
    }
    printf("%s\n", failures == 0 ? "all calls as documented" : "calls differ");
    return failures == 0 ? 0 : 1;
}
