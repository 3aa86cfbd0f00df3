"""Reads the one subgraph of a .tflite model: its tensors, constants and operators.

Only what the segmentation model uses is read; the field numbers are those of the TFLite
flatbuffer schema.
"""
from dataclasses import dataclass, field

import flatbuffers
import numpy as np
from flatbuffers.table import Table

# Builtin operator codes that the model uses.
BUILTIN_NAMES = {0: "ADD", 1: "AVERAGE_POOL_2D", 3: "CONV_2D", 4: "DEPTHWISE_CONV_2D",
                 6: "DEQUANTIZE", 14: "LOGISTIC", 18: "MUL", 19: "RELU", 23: "RESIZE_BILINEAR",
                 32: "CUSTOM", 40: "MEAN", 117: "HARD_SWISH"}
TENSOR_TYPES = {0: np.float32, 1: np.float16, 2: np.int32}
ACTIVATIONS = {0: None, 1: "RELU"}


def _table(buf, position):
    return Table(buf, position)


def _offset(table, slot):
    return table.Offset(4 + 2 * slot)


def _scalar(table, slot, kind, default=0):
    offset = _offset(table, slot)
    return table.Get(kind, offset + table.Pos) if offset else default


def _vector_tables(table, slot):
    offset = _offset(table, slot)
    if not offset:
        return []
    start = table.Vector(offset)
    return [_table(table.Bytes, table.Indirect(start + 4 * i)) for i in range(table.VectorLen(offset))]


def _vector_numbers(table, slot, dtype):
    offset = _offset(table, slot)
    if not offset:
        return np.zeros(0, dtype)
    return table.GetVectorAsNumpy(flatbuffers.number_types.to_numpy_type(dtype), offset)


def _string(table, slot):
    offset = _offset(table, slot)
    return table.String(offset + table.Pos).decode() if offset else ""


def _subtable(table, slot):
    offset = _offset(table, slot)
    return _table(table.Bytes, table.Indirect(offset + table.Pos)) if offset else None


@dataclass
class Tensor:
    name: str
    shape: tuple
    dtype: type
    data: np.ndarray = None  # the constant's values, None for a computed tensor


@dataclass
class Operator:
    kind: str  # a builtin name, or the custom operator's own name
    inputs: list
    outputs: list
    options: dict = field(default_factory=dict)
    custom: bytes = b""


# The options each builtin carries, as (name, slot, type, default).
_I = flatbuffers.number_types.Int32Flags
_B = flatbuffers.number_types.Int8Flags
_BOOL = flatbuffers.number_types.BoolFlags
OPTION_FIELDS = {
    "CONV_2D": [("padding", 0, _B, 0), ("stride_w", 1, _I, 0), ("stride_h", 2, _I, 0),
                ("activation", 3, _B, 0), ("dilation_w", 4, _I, 1), ("dilation_h", 5, _I, 1)],
    "DEPTHWISE_CONV_2D": [("padding", 0, _B, 0), ("stride_w", 1, _I, 0), ("stride_h", 2, _I, 0),
                          ("depth_multiplier", 3, _I, 0), ("activation", 4, _B, 0),
                          ("dilation_w", 5, _I, 1), ("dilation_h", 6, _I, 1)],
    "AVERAGE_POOL_2D": [("padding", 0, _B, 0), ("stride_w", 1, _I, 0), ("stride_h", 2, _I, 0),
                        ("filter_w", 3, _I, 0), ("filter_h", 4, _I, 0), ("activation", 5, _B, 0)],
    "ADD": [("activation", 0, _B, 0)],
    "MUL": [("activation", 0, _B, 0)],
    "RESIZE_BILINEAR": [("align_corners", 2, _BOOL, False), ("half_pixel_centers", 3, _BOOL, False)],
    "MEAN": [("keep_dims", 0, _BOOL, False)],
}
SAME, VALID = 0, 1


@dataclass
class Graph:
    tensors: list
    inputs: list
    outputs: list
    operators: list


def read(path):
    with open(path, "rb") as file:
        buf = bytearray(file.read())
    model = _table(buf, flatbuffers.util.GetBufferIdentifier(buf, 0) and
                   flatbuffers.encode.Get(flatbuffers.packer.uoffset, buf, 0))
    codes = []
    for code in _vector_tables(model, 1):
        builtin = max(_scalar(code, 0, _B), _scalar(code, 3, _I))
        codes.append(_string(code, 1) if builtin == 32 else BUILTIN_NAMES.get(builtin, builtin))
    buffers = [_vector_numbers(b, 0, flatbuffers.number_types.Uint8Flags)
               for b in _vector_tables(model, 4)]
    subgraphs = _vector_tables(model, 2)
    if len(subgraphs) != 1:
        raise ValueError("expected one subgraph, found %d" % len(subgraphs))
    graph = subgraphs[0]
    tensors = []
    for tensor in _vector_tables(graph, 0):
        shape = tuple(int(d) for d in _vector_numbers(tensor, 0, _I))
        dtype = TENSOR_TYPES[_scalar(tensor, 1, _B)]
        data = buffers[_scalar(tensor, 2, flatbuffers.number_types.Uint32Flags)]
        values = np.frombuffer(data.tobytes(), dtype).reshape(shape) if len(data) else None
        tensors.append(Tensor(_string(tensor, 3), shape, dtype, values))
    operators = []
    for op in _vector_tables(graph, 3):
        kind = codes[_scalar(op, 0, flatbuffers.number_types.Uint32Flags)]
        if not isinstance(kind, str):
            raise ValueError("unsupported builtin operator %d" % kind)
        options = {}
        table = _subtable(op, 4)
        for name, slot, flags, default in OPTION_FIELDS.get(kind, []):
            options[name] = _scalar(table, slot, flags, default) if table else default
        custom = _vector_numbers(op, 5, flatbuffers.number_types.Uint8Flags).tobytes()
        operators.append(Operator(kind, [int(i) for i in _vector_numbers(op, 1, _I)],
                                  [int(i) for i in _vector_numbers(op, 2, _I)], options, custom))
    return Graph(tensors, [int(i) for i in _vector_numbers(graph, 1, _I)],
                 [int(i) for i in _vector_numbers(graph, 2, _I)], operators)
