ZQX7SCENTX000120261212
3
// ID, StartTime, PlayTime, MotionName
1,0,60,greet.mtn
2,60,42,bow.mtn
3,102,30,squat.mtn
