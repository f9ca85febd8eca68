// #include "motion.h"
#include "mxlib.h"


int main()
{
	if (mxINIT_XKEY() != 0)
		return -1;
	int XKey = mxXKEY();
	switch(XKey) {
	case 1:
	mxDH();
// XEND

		break;
	case 3:
//   O3 ON
  	mxsO(3,ON,mxCONST(0, 0.0f));
// XEND

		break;
	default: break;
	}

	mxSTOP_XKEY();
	return 0;
}

