# Drawing and synthesis code for Glim's pictures and sounds.
