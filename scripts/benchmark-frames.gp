# Milliseconds per frame against the output's pixel count, one line a configuration, from the
# data file pulsetrail_bench --table writes (one block a configuration, named by its first line).
# Called by scripts/plot-benchmark.sh with `data` and `output` set.
# noenhanced: the names hold underscores, which would turn into subscripts.
set terminal svg size 860,540 dynamic background rgb "white" font "sans,12" noenhanced
set output output
set logscale xy
set xlabel "output pixels"
set ylabel "milliseconds per frame (median)"
set format x "%.0s%c"
set key left top
set grid
plot for [i=0:*] data index i using 3:4 with linespoints pointtype 7 title columnheader(1)
