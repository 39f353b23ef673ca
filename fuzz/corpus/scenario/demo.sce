ZQX7SCENTX000120240315
3
// ID, StartTime, PlayTime, MotionName
1,0,120,walk.mtn
2,120,80,turn.mtn
5,200,35,bow.mtn
