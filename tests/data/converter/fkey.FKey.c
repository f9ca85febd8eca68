// #include "motion.h"
#include "mxlib.h"


int main()
{
// PGMTYPE = FKEYPGM
	if (mxINIT_FKEY() != 0)
		return -1;
// X1: DH
// ENABLE
	mxENABLE();
	mxSTOP_FKEY();

	return 0;
}

