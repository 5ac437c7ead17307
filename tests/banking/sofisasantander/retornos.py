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


def detalhe(ocorrencia, nn, doc, especie='01', recebido='0000000000000', credito='000000', motivos='00000000'):
    return linha((1, '102'), (4, '11222333000181'), (38, 'SEU-' + doc), (63, nn), (108, '5'), (109, ocorrencia), (111, '140524'),
                 (117, 'NF-' + doc), (147, '100524'), (153, '0000000010000'), (169, '00015'), (174, especie), (176, '0000000000250'),
                 (215, '0000000000000'), (228, '0000000000000'), (241, '0000000000000'), (254, recebido), (267, '0000000000150'),
                 (378, motivos), (386, credito))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (47, 'PADARIA SAO JOAO LTDA'), (77, '637BANCO SOFISA SA'), (95, '130524'), (395, '000001')),
    detalhe('02', '00000000001', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '00000000002', '2', '12', '0000000010150', '150524', '12000000'),
    detalhe('03', '00000000003', '3', '07', motivos='JI05XX00'),
    detalhe('16', '00000000004', '4', '99', motivos='04001500'),
    detalhe('77', '00000000005', '5'),
    linha((1, '9'), (395, '000008')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
