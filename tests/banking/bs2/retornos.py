#!/usr/bin/env python3
# Writes the hand-made return file of this folder from the positions of the bank's layout:
# python3 retornos.py
import os
aqui = os.path.dirname(os.path.abspath(__file__))


def linha(*campos):
    l = [' '] * 400
    for p, t in campos:
        l[p - 1:p - 1 + len(t)] = list(t)
    assert len(l) == 400, campos
    return ''.join(l)


def detalhe(ocorrencia, nn, doc, especie='0', recebido='0000000000000', credito='00000000'):
    return linha((1, '1'), (60, nn), (81, credito), (108, '01'), (110, ocorrencia), (112, '14052024'), (120, 'NF-' + doc),
                 (146, '10052024'), (154, '0000000010000'), (175, especie), (253, recebido))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (27, '11222333000181'), (47, 'PADARIA SAO JOAO LTDA'), (77, '218BS2'), (95, '13052024'),
          (395, '000001')),
    detalhe('02', '00000000001', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '00000000002', '2', '1', '0000000010150', '15052024'),
    detalhe('07', '00000000003', '3', '2'),
    detalhe('99', '00000000004', '4', ' '),
    linha((1, '9'), (395, '000007')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
