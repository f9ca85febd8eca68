// #include "motion.h"
#include "mxlib.h"


int main()
{
// PGMTYPE = MAINPGM
	if (mxINIT_MAIN() != 0)
		return -1;
// G1 = G1 + 2 * G2
	mxsG(1, mxADD(mxgG(1),mxMULTIPLY(mxCONST(2, 0.0f),mxgG(2))));
// G1 = G1 - G2 - G3
	mxsG(1, mxSUBTRACT(mxSUBTRACT(mxgG(1),mxgG(2)),mxgG(3)));
// G1 = -G1
	mxsG(1, mxNEGATE(mxgG(1)));
// G1 = G1 - -2
	mxsG(1, mxSUBTRACT(mxgG(1),mxNEGATE(mxCONST(2, 0.0f))));
// G1 = (G1 + 2) * G2 / 4
	mxsG(1, mxDIVIDE(mxMULTIPLY(mxADD(mxgG(1),mxCONST(2, 0.0f)),mxgG(2)),mxCONST(4, 0.0f)));
// G1 = CTOU1 G2 + UTOC2 G3
	mxsG(1, mxADD(mxCTOU1(mxgG(2)),mxUTOC2(mxgG(3))));
// B1 = I1 AND NOT I2
	mxsB(1, (mxI(1) && !(mxI(2))));
// B1 = I1 NAND I2
	mxsB(1, !(mxI(1) && mxI(2)));
// B1 = I1 XOR I2 OR I3 NOR I4
	mxsB(1, !((mxI(1) != mxI(2) || mxI(3)) || mxI(4)));
// B1 = 1
	mxsB(1, 1);
// B2 = NOT (I1 OR O2)
	mxsB(2, !((mxI(1) || mxgO(2))));
// G2 = INT(G1 / 3) + 1
	mxsG(2, mxINT(mxADD(mxDIVIDE(mxgG(1),mxCONST(3, 0.0f)),mxCONST(1, 0.0f))));
// G2 = ADC1 + ADC2
	mxsG(2, mxADD(mxADC(1),mxADC(2)));
// G2 = ADC3
	mxsG(2, ADC3);
// G2 = I1P2 + IX2P1
	mxsG(2, mxADD(mxIP(1,2),mxIXP(2,1)));
// G2 = @POS2 + @POSN
	mxsG(2, mxADD(mxUTOC2(mxPOS2()),mxUTOC1(mxPOSN())));
// G2 = 12.5 + .25 + 7.
	mxsG(2, mxADD(mxADD(mxCONST(12, 0.5f),mxCONST(0, 0.25f)),mxCONST(7, 0.f)));
// G2 = FNVAR2 + TIMER1 + V9
	mxsG(2, mxADD(mxADD(mxgFNVAR(2),mxgTIMER(1)),mxgV(9)));
// G2 = POSN + FGAIN + VEL2
	mxsG(2, mxADD(mxADD(mxPOSN(),FGAIN),mxVEL2()));
// B1 = FI2 AND FIDX1 AND B8 AND F64 AND O24
	mxsB(1, ((((mxgFI(2) && mxgFIDX(1)) && mxgB(8)) && mxgF(64)) && mxgO(24)));
// IF G1 > 10 + G2 DH
	if (mxIS_GREATER_THAN(mxgG(1),mxADD(mxCONST(10, 0.0f),mxgG(2))))
	mxDH();
// IF I1 = ON DH
	if (mxI(1) == ON)
	mxDH();
// IF POSN < 0 DH
	if (mxIS_LESS_THAN(mxPOSN(),mxCONST(0, 0.0f)))
	mxDH();
// IF 0 = G1 DH
	if (mxIS_EQUAL(mxCONST(0, 0.0f),mxgG(1)))
	mxDH();
// IF I5 = OFF AND I6 DH
	if (mxI(5) == (OFF && mxI(6)))
	mxDH();
// END
	mxSTOP_MAIN();

	return 0;
}

