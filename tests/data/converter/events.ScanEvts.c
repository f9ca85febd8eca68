// #include "motion.h"
#include "mxlib.h"


// The events are defined between mxSN_INIT and mxSN_RUN. Their numbers 2, 3 and 5 are the case
// labels of the four switches below, so they must change together.
int main()
{
	mxSN_INIT();
// S2: TMR1 I1 = ON, I2 = OFF
	mxSN_DEFINE_TIMER(2,1,FALSE);
// S3: TMR2 G1 > 5 O2 OFF
	mxSN_DEFINE_TIMER(3,2,TRUE);
// S5: IF ON EDGE I5 G1 = 0
	mxSN_DEFINE_NORMAL(5);
	mxSN_RUN();
	return 0;
}

// True when the input is in DesiredState now and was in the opposite state at the last call for
// this event, so an input that stays ON does not match again.
mxFlag mxI_EDGE(mxFlag DesiredState, int InputNumber, int EventNumber)
{
	static mxFlag LastState[8];
	mxFlag Result, State;
	State = mxI(InputNumber);
	Result = (State == DesiredState && LastState[EventNumber-1] == !DesiredState);
	// Stored after the comparison, which needs the old state. Event 5 uses slot 4; the eight slots
	// allow event numbers 1 to 8.
	LastState[EventNumber-1] = State;
	return Result;
}

mxFlag mxSN_CONDITION(int EventNumber){
	switch(EventNumber) {
	case 2: return FALSE;
	case 3: return (mxIS_GREATER_THAN(mxgG(1),mxCONST(5, 0.0f)));
	case 5: return (mxI_EDGE(ON,5,5));
	default: return FALSE;
	}
}

mxFlag mxSN_START_CONDITION(int EventNumber){
	switch(EventNumber) {
	case 2: return (mxI(1) == ON);
	case 3: return FALSE;
	case 5: return FALSE;
	default: return FALSE;
	}
}

mxFlag mxSN_STOP_CONDITION(int EventNumber){
	switch(EventNumber) {
	case 2: return (mxI(2) == OFF);
	case 3: return FALSE;
	case 5: return FALSE;
	default: return FALSE;
	}
}

void mxSN_ACTION(int EventNumber){
	switch(EventNumber) {
	case 2:
  	{
//   O1 = ON
  	mxsO(1,ON,mxCONST(0, 0.0f));
//   DH
  	mxDH();
  	}
		break;
	case 3:
	mxsO(2,OFF,mxCONST(0, 0.0f));
		break;
	case 5:
	mxsG(1, mxCONST(0, 0.0f));
		break;
	default: break;
	}
}

