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


def detalhe(ocorrencia, nn, doc, recebido='0000000000000', motivos=''):
    return linha((1, '102'), (4, '11222333000181'), (38, 'SEU-' + doc), (63, nn[-8:]), (83, '121'), (86, nn),
                 (108, '5'), (109, ocorrencia), (111, '140524'), (117, 'NF-' + doc), (147, '100524'), (153, '0000000010000'),
                 (166, '341'), (169, '0987'), (254, recebido), (267, '0000000000000'), (378, motivos))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (27, '12345'), (47, 'PADARIA SAO JOAO LTDA'), (77, '707BANCO DAYCOVAL'), (95, '130524'),
          (109, '00042'), (395, '000001')),
    detalhe('02', '1200000001', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '0000000002', '2', '0000000010150'),
    detalhe('03', '0000000003', '3', motivos='14  A100'),
    detalhe('77', '0000000004', '4'),
    linha((1, '9'), (395, '000007')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
