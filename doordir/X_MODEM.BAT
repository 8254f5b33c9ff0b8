@echo off
rem Sends %1 to the caller (Xmodem); the door runs this on the caller's line.
sx -q "%1"
