// #include "motion.h"
#include "mxlib.h"


int main()
{
// PGMTYPE = ERRPGM
	if (mxINIT_ERR() != 0)
		return -1;
// TITLE "a/b:c*d.e"
// DISABLE
	mxDISABLE();
	mxSTOP_ERR();

	return 0;
}

