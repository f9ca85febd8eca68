// #include "motion.h"
#include "mxlib.h"


int main()
{
// PGMTYPE = MAINPGM
	if (mxINIT_MAIN() != 0)
		return -1;
// ENABLE
	mxENABLE();
// DISABLE
	mxDISABLE();
	mxSTOP_MAIN();

	return 0;
}

