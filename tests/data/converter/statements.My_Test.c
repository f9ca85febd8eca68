// #include "motion.h"
#include "mxlib.h"

// SUB HOME
	void HOME(){
//   DH
  	mxDH();
//   HOMECMD ON
  	mxHOMECMD(ON);
// RET
	return;
	}


int main()
{
// ; Statement forms of a main program
// PGMTYPE = MAINPGM
	if (mxINIT_MAIN() != 0)
		return -1;
// TITLE "My Test"
// ASSIGN SPEED G2 * 2
// ASSIGN GREETING "Hello"
// ASSIGN OPEN O3 = ON

// 	accel 100
		mxsACCEL(mxCONST(100, 0.0f));
// VEL = SPEED
	mxsVEL(mxMULTIPLY(mxgG(2),mxCONST(2, 0.0f)));
// STOP ON
	mxsSTOP(ON);
// DISLIM = I1 AND I2
	mxsDISLIM((mxI(1) && mxI(2)));
// ENABLE DELAY 5
	mxENABLE();
	mxDELAY(mxCONST(5, 0.0f));
// DWL .25 ; a comment after the statement
	mxDWELL(mxCONST(0, 0.25f));
// B3 = ON
	mxsB(3, ON);
// FI1 OFF
	mxsFI(1,OFF);
// G1 = G1 + 1
	mxsG(1, mxADD(mxgG(1),mxCONST(1, 0.0f)));
// TIMER2 = 10
	mxsTIMER(2, mxCONST(10, 0.0f));
// FNVAR1 = 3
	mxsFNVAR(1,mxCONST(3, 0.0f));
// START:
	START:
// JMP START
	goto START;
// CALL HOME
	HOME();
// SUB HOME
// ON G1 JMP START, FINISH
	switch(mxgG(1).Int) {
	case 0: goto START;
	case 1: goto FINISH;
	default: break;
	}
// DIF = 10, I3 = ON, JMP FINISH
	mxDIF_START(mxCONST(10, 0.0f));
	while (mxDIF_INPROGRESS())
	{
		if (mxI(3) == ON)
		{
			mxDIF_ABORT();
			goto FINISH;
		}
	}
// DIF 5, I4 ON, FINISH
	mxDIF_START(mxCONST(5, 0.0f));
	while (mxDIF_INPROGRESS())
	{
		if (mxI(4) == ON)
		{
			mxDIF_ABORT();
			goto FINISH;
		}
	}
// D = 100, V = 20, S
	mxDV(mxCONST(100, 0.0f),mxCONST(20, 0.0f), 1);
// D 100, V 20
	mxDV(mxCONST(100, 0.0f),mxCONST(20, 0.0f), 0);
// MOVD 10
	mxMOVD(mxCONST(10, 0.0f),mxCONST(0, 0.0f));
// MD = 10, V = 5
	mxMOVD(mxCONST(10, 0.0f),mxCONST(5, 0.0f));
// MOVP 2.5, V 1
	mxMOVP(mxCONST(2, 0.5f),mxCONST(1, 0.0f));
// O2 = ON, T = 3
	mxsO(2,ON,mxCONST(3, 0.0f));
// O4 OFF
	mxsO(4,OFF,mxCONST(0, 0.0f));
// OPEN
	mxsO(3,ON,mxCONST(0, 0.0f));
// BIN O1, 8 = G3
	mxsBIN(1,8,mxgG(3));
// BCD G2 = I5, 4
	mxsG(2, mxgBCD(5,4));
// BIN G4 = I9, 8
	mxsG(4, mxgBIN(9,8));
// CLEAR
	mxCLEAR(0,0,0);
// CLR 3
	mxCLEAR(3,0,0);
// CLEAR 1, 2, 3
	mxCLEAR(1,2,3);
// S1 ON
	mxS(1,ON);
// X2 OFF
	mxX(2,OFF);
// PRINT "Speed", G1, 6, 2
	mxPRINT(0,0,"Speed",VTG,1,6,2);
// PRINT #1 2, 3 "At" V5
	mxPRINT(2,3,"At",VTV,5,0,0);
// PRINT
	mxPRINT(0,0,"",VTNone,0,0,0);
// G5 = GREETING
	mxsG(5, "Hello");
// READ ()
	mxREAD(0,0,"",0,VTNone,0,0,0,0,0);
// READ 1, 2 "Value" SHOW G7, 5, 1, F (0, 100)
	mxREAD(1,2,"Value",1,VTG,7,5,1,0,100);
// READ F3
	mxREAD(0,0,"",0,VTF,3,0,0,0,0);
	{
//   PAUSE OFF
  	mxsPAUSE(OFF);
	}
// SLEW 5
	// The Merrix implements slew differently than the Drimo
// To use the Merrix slew, uncomment the #include of "motion.h" at the top of this file,
// uncomment the following lines, and insert the appropriate values:
// GearSlewSetAcc( Value );
// GearSlewSetDec( Value );
// SLEWEN
	// GearSlewEnable( );
// DEBUG ON
// CAM 1,2
	CAM 1,2
// FINISH:
	FINISH:
//     END
    	mxSTOP_MAIN();

	return 0;
}

