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


def detalhe(ocorrencia, nn, doc, pago='0000000000000', juros='0000000000000', motivos='', credito=''):
    return linha((1, '102'), (4, '11222333000181'), (18, '12345'), (38, 'NF-' + doc), (63, nn), (83, '112'), (95, '000' + nn[2:]),
                 (108, '1'), (109, ocorrencia), (111, '140524'), (117, 'SEU-' + doc), (147, '100524'), (153, '0000000010000'),
                 (174, '01'), (228, '0000000000000'), (241, '0000000000000'), (254, pago), (267, juros), (378, motivos),
                 (386, credito))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (27, '12345'), (47, 'PADARIA SAO JOAO LTDA'), (77, '643BANCO PINE'), (95, '130524'),
          (109, '00042'), (395, '000001')),
    detalhe('02', '0000000001', '1'),
    linha((1, '7'), (395, '000003')),
    # paid late: the bank's paid field holds face plus interest, and the interest is repeated at 267
    detalhe('06', '0000000002', '2', '0000000010150', '0000000000150', credito='150524'),
    detalhe('03', '0000000003', '3', motivos='1400  3800'),
    detalhe('77', '0000000004', '4'),
    linha((1, '9'), (395, '000007')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
