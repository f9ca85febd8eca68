// #include "motion.h"
#include "mxlib.h"


int main()
{
// PGMTYPE AUTOPGM
	if (mxINIT_AUTO() != 0)
		return -1;
// ; CR LF line ends, blocks and conditions
// IF G1 >= 10 ENABLE ELSE DISABLE
	if (mxIS_GREATER_OR_EQUAL(mxgG(1),mxCONST(10, 0.0f)))
	mxENABLE();
	else
	mxDISABLE();
// IF I1 ON
	if (mxI(1) == ON)
//   ENABLE
  	mxENABLE();
// ELSE
	else
	{
//   DISABLE
  	mxDISABLE();
//   DH
  	mxDH();
	}
// IF (G1 = 5) DH
	if (mxIS_EQUAL(mxgG(1),mxCONST(5, 0.0f)))
	mxDH();
// JOGF ON
	mxsJOGF(ON);
// WHILE G2 < 3
	while (mxIS_LESS_THAN(mxgG(2),mxCONST(3, 0.0f)))
	{
//   G2 = G2 + 1
  	mxsG(2, mxADD(mxgG(2),mxCONST(1, 0.0f)));
	}

// WHILE I2 <> ON ERET ON
	while (mxI(2) != ON)
	mxERET(ON);

// DO G3 = G3 + 1
	do
	mxsG(3, mxADD(mxgG(3),mxCONST(1, 0.0f)));
// WHILE G3 <= 4
	while(mxIS_LESS_OR_EQUAL(mxgG(3),mxCONST(4, 0.0f)));
// DO {
	do
	{
//   G3 = G3 - 1
  	mxsG(3, mxSUBTRACT(mxgG(3),mxCONST(1, 0.0f)));
// } WHILE G3 > 0
	}
	while(mxIS_GREATER_THAN(mxgG(3),mxCONST(0, 0.0f)));
// WAIT MOVECOMPLETE = ON
	while (!(mxMOVECOMPLETE() == ON)) { if (mxSTOP_REQUESTED()) mxABORT(ON);}
// WAIT 1 = I4
	while (!(1 == mxI(4))) { if (mxSTOP_REQUESTED()) mxABORT(ON);}
// LOOP 3
	for( mxsLOOPINDEX(mxCONST(3, 0.0f)); mxIS_GREATER_THAN(mxgLOOPINDEX(), mxCONST(0, 0.0f)); mxNEXTLOOPINDEX()){
//   VEL = 10
  	mxsVEL(mxCONST(10, 0.0f));
// REPEAT
	}
// X1:
	mxSTOP_AUTO();

	return 0;
}

