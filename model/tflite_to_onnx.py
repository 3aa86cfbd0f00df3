"""Converts the person segmentation model from .tflite to ONNX for OpenCV's DNN module.

    /usr/bin/python3 model/tflite_to_onnx.py IN.tflite OUT.onnx

The ONNX graph is channels-first: its input "input" is 1x3xHxW RGB in 0..1 and its output "mask"
1x1xHxW, the probability of a person per pixel. Constants stored as fp16 become fp32. Hard-swish is
written as ONNX HardSwish (opset 14): OpenCV reads it, but not Clip in the opset-11 form a
decomposition would need. The same input always gives the same bytes.
"""
import struct
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

import tflite_graph

OPSET = 14
UNARY = {"RELU": "Relu", "LOGISTIC": "Sigmoid", "HARD_SWISH": "HardSwish"}
BINARY = {"ADD": "Add", "MUL": "Mul"}
ACTIVATIONS = {0: None, 1: "Relu"}


def same_pads(size_in, size_out, kernel, stride, dilation=1):
    """TFLite's SAME padding as (before, after): the odd pixel goes after."""
    total = max((size_out - 1) * stride + (kernel - 1) * dilation + 1 - size_in, 0)
    return total // 2, total - total // 2


def nchw(shape):
    return [shape[0], shape[3], shape[1], shape[2]]


class Converter:
    def __init__(self, graph):
        self.graph = graph
        self.nodes = []
        self.initializers = []
        self.constants = {}  # tensor index -> fp32 values
        for index, tensor in enumerate(graph.tensors):
            if tensor.data is not None and tensor.dtype == np.float32:
                self.constants[index] = tensor.data

    def name(self, index):
        return "t%d" % index

    def constant(self, values, name):
        self.initializers.append(numpy_helper.from_array(np.ascontiguousarray(values), name))
        return name

    def value(self, index):
        if index not in self.constants:
            raise ValueError("tensor %d is not a constant" % index)
        return self.constants[index]

    def emit(self, kind, inputs, output, activation=0, **attributes):
        if ACTIVATIONS[activation] is None:
            self.nodes.append(helper.make_node(kind, inputs, [output], **attributes))
            return
        inner = output + "_linear"
        self.nodes.append(helper.make_node(kind, inputs, [inner], **attributes))
        self.nodes.append(helper.make_node(ACTIVATIONS[activation], [inner], [output]))

    def pads(self, op, kernel_h, kernel_w):
        source = self.graph.tensors[op.inputs[0]].shape
        target = self.graph.tensors[op.outputs[0]].shape
        if op.options["padding"] == tflite_graph.VALID:
            return [0, 0, 0, 0]
        top, bottom = same_pads(source[1], target[1], kernel_h, op.options["stride_h"],
                                op.options["dilation_h"])
        left, right = same_pads(source[2], target[2], kernel_w, op.options["stride_w"],
                                op.options["dilation_w"])
        return [top, left, bottom, right]

    def convolution(self, op, depthwise):
        weights = self.value(op.inputs[1])
        bias = self.value(op.inputs[2])
        out = self.name(op.outputs[0])
        if depthwise:
            if op.options["depth_multiplier"] != 1:
                raise ValueError("depthwise convolution with a depth multiplier")
            kernel = weights.transpose(3, 0, 1, 2)  # 1,H,W,C -> C,1,H,W
            group = kernel.shape[0]
        else:
            kernel = weights.transpose(0, 3, 1, 2)  # O,H,W,I -> O,I,H,W
            group = 1
        self.emit("Conv", [self.name(op.inputs[0]), self.constant(kernel, out + "_w"),
                           self.constant(bias, out + "_b")], out, op.options["activation"],
                  kernel_shape=list(kernel.shape[2:]), strides=[op.options["stride_h"],
                                                                op.options["stride_w"]],
                  dilations=[op.options["dilation_h"], op.options["dilation_w"]],
                  pads=self.pads(op, kernel.shape[2], kernel.shape[3]), group=group)

    def transposed_convolution(self, op):
        """The custom transposed convolution with bias; its options are TFLite's raw
        (padding, stride_w, stride_h) as int32, padding 1 meaning SAME."""
        padding, stride_w, stride_h = struct.unpack("<3i", op.custom[:12])
        weights = self.value(op.inputs[1])
        bias = self.value(op.inputs[2])
        source = self.graph.tensors[op.inputs[0]].shape
        target = self.graph.tensors[op.outputs[0]].shape
        out = self.name(op.outputs[0])
        kernel = weights.transpose(3, 0, 1, 2)  # O,H,W,I -> I,O,H,W
        pads = [0, 0, 0, 0]
        if padding == 1:
            # The output starts `before` pixels into the full transposed result.
            top, bottom = same_pads(target[1], source[1], kernel.shape[2], stride_h)
            left, right = same_pads(target[2], source[2], kernel.shape[3], stride_w)
            pads = [top, left, bottom, right]
        self.emit("ConvTranspose", [self.name(op.inputs[0]), self.constant(kernel, out + "_w"),
                                    self.constant(bias, out + "_b")], out,
                  kernel_shape=list(kernel.shape[2:]), strides=[stride_h, stride_w], pads=pads,
                  output_shape=list(target[1:3]))

    def average_pool(self, op):
        source = self.graph.tensors[op.inputs[0]].shape
        target = self.graph.tensors[op.outputs[0]].shape
        if (op.options["filter_h"], op.options["filter_w"]) != source[1:3] or target[1:3] != (1, 1):
            raise ValueError("only a pool over the whole picture is supported")
        self.emit("GlobalAveragePool", [self.name(op.inputs[0])], self.name(op.outputs[0]),
                  op.options["activation"])

    def resize(self, op):
        source = self.graph.tensors[op.inputs[0]].shape
        height, width = (int(v) for v in self.graph.tensors[op.inputs[1]].data)
        out = self.name(op.outputs[0])
        mode = ("align_corners" if op.options["align_corners"] else
                "half_pixel" if op.options["half_pixel_centers"] else "asymmetric")
        scales = np.array([1, 1, height / source[1], width / source[2]], np.float32)
        self.emit("Resize", [self.name(op.inputs[0]), self.constant(np.zeros(0, np.float32),
                                                                    out + "_roi"),
                             self.constant(scales, out + "_scales")], out, mode="linear",
                  coordinate_transformation_mode=mode)

    def convert(self):
        for op in self.graph.operators:
            if op.kind == "DEQUANTIZE":
                data = self.graph.tensors[op.inputs[0]].data
                self.constants[op.outputs[0]] = data.astype(np.float32)
            elif op.kind in ("CONV_2D", "DEPTHWISE_CONV_2D"):
                self.convolution(op, op.kind == "DEPTHWISE_CONV_2D")
            elif op.kind == "Convolution2DTransposeBias":
                self.transposed_convolution(op)
            elif op.kind == "AVERAGE_POOL_2D":
                self.average_pool(op)
            elif op.kind == "RESIZE_BILINEAR":
                self.resize(op)
            elif op.kind in UNARY:
                self.emit(UNARY[op.kind], [self.name(op.inputs[0])], self.name(op.outputs[0]))
            elif op.kind in BINARY:
                self.emit(BINARY[op.kind], [self.name(i) for i in op.inputs],
                          self.name(op.outputs[0]), op.options["activation"])
            else:
                raise ValueError("unsupported operator " + op.kind)
        (source,), (target,) = self.graph.inputs, self.graph.outputs
        for node in self.nodes:
            node.input[:] = ["input" if n == self.name(source) else n for n in node.input]
            node.output[:] = ["mask" if n == self.name(target) else n for n in node.output]
        graph = helper.make_graph(
            self.nodes, "person_segmentation",
            [helper.make_tensor_value_info("input", TensorProto.FLOAT,
                                           nchw(self.graph.tensors[source].shape))],
            [helper.make_tensor_value_info("mask", TensorProto.FLOAT,
                                           nchw(self.graph.tensors[target].shape))],
            self.initializers)
        model = helper.make_model(graph, producer_name="pulsetrail tflite_to_onnx",
                                  opset_imports=[helper.make_opsetid("", OPSET)])
        onnx.checker.check_model(model)
        return model


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: tflite_to_onnx.py IN.tflite OUT.onnx")
    model = Converter(tflite_graph.read(sys.argv[1])).convert()
    with open(sys.argv[2], "wb") as file:
        file.write(model.SerializeToString())


if __name__ == "__main__":
    main()
