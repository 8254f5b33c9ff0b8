@echo off
rem Sends %1 to the caller (Zmodem); the door runs this on the caller's line.
sz -q "%1"
