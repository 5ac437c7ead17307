#!/usr/bin/env python3
# Writes the hand-made return file of this folder at the positions the generic CNAB 400 reader takes
# (Banco Mercantil has no reader of its own): python3 retornos.py
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from registros import gravar, linha


def detalhe(seq, nn, doc, ocorrencia, valor, recebido='0000000000000', credito='000000'):
    return linha(400, [(1, '1'), (2, '02'), (4, '11222333000181'), (22, '001'), (26, '1234'), (30, '0000012345'), (40, '6'),
                       (41, 'SEU-' + doc), (71, nn), (109, ocorrencia),
                       (111, '150524'), (117, doc), (147, '100524'), (153, valor), (254, recebido), (296, credito),
                       (395, '%06d' % seq)])


gravar(aqui, 'retorno400.ret', [
    linha(400, [(1, '02RETORNO01COBRANCA'), (27, '00000000000123456789'), (47, 'LOJA MODELO LTDA'), (77, '389BANCO MERCANTIL'),
                (95, '150524'), (395, '000001')]),
    detalhe(2, '000123', 'NF-123', '02', '0000000015075'),
    detalhe(3, '000007', 'NF-7', '06', '0000000123456', '0000000123456', '160524'),
    detalhe(4, '000009', 'NF-9', '77', '0000000001000'),
    linha(400, [(1, '9'), (395, '000005')]),
])
