"""An independent reference for the converted person segmentation model: a small numpy interpreter
of the .tflite graph itself (channels-last, float32, with TFLite's own padding and resize rules), run
on fixed pictures. Writes the inputs and the expected masks for PersonSegmenterTest:

    /usr/bin/python3 tflite_reference.py MODEL.tflite OUT.bin PICTURE...

OUT.bin holds int32 count, height, width, then per case the input (height x width x 3 float32,
RGB in 0..1) and the expected mask (height x width float32).
"""
import os
import struct
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "model"))
import tflite_graph  # noqa: E402  (reads the flatbuffer; the arithmetic below is this file's own)


def padded(x, kernel_h, kernel_w, stride, out_h, out_w, same):
    """x (H, W, C) padded as TFLite pads for SAME; VALID pads nothing."""
    if not same:
        return x
    pad_h = max((out_h - 1) * stride[0] + kernel_h - x.shape[0], 0)
    pad_w = max((out_w - 1) * stride[1] + kernel_w - x.shape[1], 0)
    return np.pad(x, ((pad_h // 2, pad_h - pad_h // 2), (pad_w // 2, pad_w - pad_w // 2), (0, 0)))


def windows(x, kernel_h, kernel_w, stride, out_h, out_w):
    """Each kernel offset's view of x: (kernel_h, kernel_w, out_h, out_w, C)."""
    return np.stack([np.stack([x[ky:ky + stride[0] * out_h:stride[0],
                                 kx:kx + stride[1] * out_w:stride[1]]
                               for kx in range(kernel_w)]) for ky in range(kernel_h)])


def conv(x, weights, bias, options, out_shape, depthwise):
    kernel_h, kernel_w = weights.shape[1:3]
    stride = (options["stride_h"], options["stride_w"])
    out_h, out_w = out_shape[1:3]
    x = padded(x, kernel_h, kernel_w, stride, out_h, out_w, options["padding"] == tflite_graph.SAME)
    views = windows(x, kernel_h, kernel_w, stride, out_h, out_w)
    if depthwise:  # weights (1, kh, kw, C)
        result = np.einsum("abhwc,abc->hwc", views, weights[0])
    else:  # weights (O, kh, kw, I)
        result = np.einsum("abhwi,oabi->hwo", views, weights)
    result = result + bias
    return np.maximum(result, 0) if options["activation"] == 1 else result


def transposed_conv(x, weights, bias, custom, out_shape):
    padding, stride_w, stride_h = struct.unpack("<3i", custom[:12])
    out_c, kernel_h, kernel_w, _ = weights.shape
    in_h, in_w = x.shape[:2]
    out_h, out_w = out_shape[1:3]
    full = np.zeros(((in_h - 1) * stride_h + kernel_h, (in_w - 1) * stride_w + kernel_w, out_c))
    for ky in range(kernel_h):
        for kx in range(kernel_w):
            full[ky:ky + stride_h * in_h:stride_h, kx:kx + stride_w * in_w:stride_w] += \
                np.einsum("hwi,oi->hwo", x, weights[:, ky, kx, :])
    top = left = 0
    if padding == 1:  # SAME: the full result is cut evenly, the odd pixel at the end
        top = (full.shape[0] - out_h) // 2
        left = (full.shape[1] - out_w) // 2
    return full[top:top + out_h, left:left + out_w] + bias


def resize_bilinear(x, out_h, out_w, options):
    def coordinates(out_size, in_size):
        if options["align_corners"] and out_size > 1:
            source = np.arange(out_size) * (in_size - 1) / (out_size - 1)
        elif options["half_pixel_centers"]:
            source = np.maximum((np.arange(out_size) + 0.5) * in_size / out_size - 0.5, 0)
        else:
            source = np.arange(out_size) * in_size / out_size
        low = np.floor(source).astype(int)
        return low, np.minimum(low + 1, in_size - 1), source - low

    y0, y1, fy = coordinates(out_h, x.shape[0])
    x0, x1, fx = coordinates(out_w, x.shape[1])
    fy, fx = fy[:, None, None], fx[None, :, None]
    top = x[y0][:, x0] * (1 - fx) + x[y0][:, x1] * fx
    bottom = x[y1][:, x0] * (1 - fx) + x[y1][:, x1] * fx
    return top * (1 - fy) + bottom * fy


def run(graph, rgb):
    values = {graph.inputs[0]: rgb.astype(np.float32)}
    for index, tensor in enumerate(graph.tensors):
        if tensor.data is not None:
            values[index] = tensor.data.astype(np.float32)
    for op in graph.operators:
        args = [values[i] for i in op.inputs]
        out_shape = graph.tensors[op.outputs[0]].shape
        if op.kind == "DEQUANTIZE":
            values[op.outputs[0]] = args[0]
            continue
        if op.kind in ("CONV_2D", "DEPTHWISE_CONV_2D"):
            result = conv(args[0], args[1], args[2], op.options, out_shape,
                          op.kind == "DEPTHWISE_CONV_2D")
        elif op.kind == "Convolution2DTransposeBias":
            result = transposed_conv(args[0], args[1], args[2], op.custom, out_shape)
        elif op.kind == "AVERAGE_POOL_2D":
            result = args[0].mean(axis=(0, 1), keepdims=True)
        elif op.kind == "RESIZE_BILINEAR":
            result = resize_bilinear(args[0], *out_shape[1:3], op.options)
        elif op.kind == "RELU":
            result = np.maximum(args[0], 0)
        elif op.kind == "LOGISTIC":
            result = 0.5 * (1 + np.tanh(args[0] / 2))
        elif op.kind == "HARD_SWISH":
            result = args[0] * np.clip(args[0] + 3, 0, 6) / 6
        elif op.kind == "ADD":
            result = args[0] + args[1]
        elif op.kind == "MUL":
            result = args[0] * args[1]
        else:
            raise ValueError("unsupported operator " + op.kind)
        values[op.outputs[0]] = result.reshape(out_shape[1:])
    return values[graph.outputs[0]][..., 0]


def picture(path, height, width):
    """A picture file stretched to the model's size, as RGB in 0..1 (decoded by FFmpeg)."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf", "scale=%d:%d" % (width, height),
                          "-pix_fmt", "rgb24", "-f", "rawvideo", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, np.uint8).reshape(height, width, 3).astype(np.float32) / 255


def main():
    graph = tflite_graph.read(sys.argv[1])
    _, height, width, _ = graph.tensors[graph.inputs[0]].shape
    cases = [picture(path, height, width) for path in sys.argv[3:]]
    with open(sys.argv[2], "wb") as file:
        file.write(struct.pack("<3i", len(cases), height, width))
        for case in cases:
            file.write(case.tobytes())
            file.write(run(graph, case).astype(np.float32).tobytes())


if __name__ == "__main__":
    main()
