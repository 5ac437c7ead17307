#!/usr/bin/env python3
# Writes the hand-made return file of this folder from the positions of the bank's layout (Itaú's
# reader under the correspondent's number): python3 retornos.py
import os
aqui = os.path.dirname(os.path.abspath(__file__))


def linha(*campos):
    l = [' '] * 400
    for p, t in campos:
        l[p - 1:p - 1 + len(t)] = list(t)
    assert len(l) == 400, campos
    return ''.join(l)


def detalhe(ocorrencia, nn, doc, recebido='0000000000000', credito='000000'):
    return linha((1, '102'), (4, '11222333000181'), (18, 'TRANSM01'), (38, 'SEU-' + doc), (63, nn), (83, '109'), (109, ocorrencia),
                 (111, '140524'), (117, 'NF-' + doc), (147, '100524'), (153, '0000000010000'), (174, '01'), (254, recebido),
                 (296, credito), (378, '00000000'))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (27, '0001'), (33, '123456'), (47, 'PADARIA SAO JOAO LTDA'), (77, '637BANCO SOFISA SA'),
          (95, '130524'), (109, '00042'), (395, '000001')),
    detalhe('02', '00000001', '1'),
    detalhe('06', '00000002', '2', '0000000010150', '150524'),
    detalhe('22', '00000003', '3'),
    detalhe('77', '00000004', '4'),
    linha((1, '9'), (395, '000006')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
