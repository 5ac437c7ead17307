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


def detalhe(ocorrencia, nn, doc, recebido='0000000000000', motivos='', credito='', carac='1'):
    return linha((1, '102'), (4, '11222333000181'), (26, '000001234567'), (38, 'NF-' + doc), (63, nn), (83, '112'), (108, carac),
                 (109, ocorrencia), (111, '140524'), (117, 'SEU-' + doc), (147, '100524'), (153, '0000000010000'), (174, '01'),
                 (176, '0000000000250'), (254, recebido), (267, '0000000000150'), (378, motivos), (386, credito))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (47, 'PADARIA SAO JOAO LTDA'), (77, '212BANCO ORIGINAL'), (95, '130524'), (395, '000001')),
    detalhe('02', '0000000001', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '0000000002', '2', '0000000010150', credito='150524'),
    detalhe('03', '0000000003', '3', motivos='14AB00'),
    detalhe('02', '0000000005', '5', carac='X'),
    detalhe('77', '0000000004', '4'),
    linha((1, '9'), (395, '000008')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
