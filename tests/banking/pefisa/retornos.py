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


def detalhe(ocorrencia, nn, doc, recebido='0000000000000', credito='000000', motivos='0000000000', alegacao=' '):
    return linha((1, '102'), (4, '11222333000181'), (22, '001'), (38, 'SEU-' + doc), (71, nn), (109, ocorrencia), (111, '140524'),
                 (117, 'NF-' + doc), (147, '100524'), (153, '0000000010000'), (166, '3411234'), (176, '0000000000250'),
                 (189, '0000000000100'), (215, '0000000000000'), (228, '0000000000000'), (241, '0000000000000'), (254, recebido),
                 (267, '0000000000150'), (280, '0000000000000'), (295, alegacao), (296, credito), (319, motivos))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (27, '000012345677'), (39, '12345'), (77, '174PEFISA'),
          (95, '130524'), (109, '00042'), (380, '150524'), (395, '000001')),
    detalhe('02', '0000000001', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '0000000002', '2', '0000000010150', '150524'),
    detalhe('03', '0000000003', '3', motivos='0005      '),
    detalhe('19', '0000000004', '4', alegacao='A'),
    detalhe('03', '0000000005', '5', motivos='X100000000'),
    detalhe('77', '0000000006', '6'),
    linha((1, '9'), (395, '000009')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
