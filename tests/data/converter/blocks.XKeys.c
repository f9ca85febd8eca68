// #include "motion.h"
#include "mxlib.h"


int main()
{
	if (mxINIT_XKEY() != 0)
		return -1;
	int XKey = mxXKEY();
	switch(XKey) {
	case 1:
//   LOOP G1
  	for( mxsXLOOPINDEX(mxgG(1)); mxIS_GREATER_THAN(mxgXLOOPINDEX(), mxCONST(0, 0.0f)); mxNEXTXLOOPINDEX()){
//     DH
    	mxDH();
//   RPT
  	}
// XEND

		break;
	default: break;
	}

	mxSTOP_XKEY();
	return 0;
}

