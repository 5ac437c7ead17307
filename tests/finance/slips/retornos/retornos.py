#!/usr/bin/env python3
# Writes the return files of this folder made from the banks' layouts (for the banks that have no
# real file here), with the positions the banks' own tests use: python3 retornos.py
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..', '..', '..', 'banking'))
from registros import gravar, linha  # noqa: E402


def sicoob400(oc, nn, recebido='0000000000000', credito='000000'):
    return linha(400, [(1, '102'), (4, '11222333000181'), (18, '3069523456789'), (31, '0'), (38, 'SEU-' + nn),
                       (63, '0000' + nn), (86, '001'), (109, oc), (111, '140524'), (117, 'NF' + nn), (147, '100524'),
                       (153, '0000000015075'), (176, credito), (182, '0000250'), (254, recebido)])


gravar(AQUI, 'sicoob400.ret', [
    linha(400, [(1, '02RETORNO01COBRANCA'), (32, '01234567'), (47, 'PADARIA SAO JOAO'), (77, '756BANCOOBCED'), (95, '130524'),
                (101, '0000042'), (395, '000001')]),
    sicoob400('02', '0000042'),
    sicoob400('06', '0000043', '0000000015175', '150524'),
    sicoob400('03', '0000044'),
    linha(400, [(1, '9')]),
])


def sicredi400(oc, nn, motivos='00', recebido='0000000000000', credito='00000000'):
    return linha(400, [(1, '1'), (14, '1'), (48, nn), (109, oc), (111, '130524'), (117, 'NF' + nn[5:8]), (147, '100524'),
                       (153, '0000000015075'), (175, 'B'), (176, '0000000000250'), (254, recebido), (319, motivos),
                       (329, credito)])


gravar(AQUI, 'sicredi400.ret', [
    linha(400, [(1, '02RETORNO01COBRANCA'), (27, '12345'), (32, '11222333000181'), (77, '748'), (80, 'SICREDI'),
                (95, '20240513'), (111, '0000042'), (395, '000001')]),
    sicredi400('02', '242001239'),
    sicredi400('06', '242001247', '00', '0000000015175', '20240514'),
    sicredi400('03', '242001255', '0816ZZ'),
    linha(400, [(1, '9')]),
])


def banrisulT(oc, nn, motivos=''):
    return linha(240, [(1, '04100013'), (14, 'T'), (16, oc), (38, nn), (58, '1'), (59, 'NF' + nn), (74, '10052024'),
                       (82, '000000000010000'), (133, '1'), (138, '52998224725'), (149, 'JOSE DA SILVA'),
                       (199, '000000000000250'), (214, motivos)])


def banrisulU(pago='000000000000000', recebido='000000000000000', credito='00000000'):
    return linha(240, [(1, '04100013'), (14, 'U'), (18, '000000000000100'), (78, pago), (93, recebido), (138, '14052024'),
                       (146, credito)])


gravar(AQUI, 'banrisul240.ret', [
    linha(240, [(1, '04100000'), (18, '2'), (19, '11222333000181'), (54, '01102'), (73, 'PADARIA SAO JOAO'), (143, '2'),
                (144, '13052024'), (158, '000042')]),
    linha(240, [(1, '04100011T01'), (20, '11222333000181'), (34, '0000000123456'), (54, '01102'), (60, '000900015046'),
                (72, '1'), (200, '15052024')]),
    banrisulT('02', '00000001'), banrisulU(),
    banrisulT('06', '00000016'), banrisulU('000000000010100', '000000000009850', '15052024'),
    banrisulT('03', '00000025', '0820  XX'), banrisulU(),
    linha(240, [(1, '04100015')]),
    linha(240, [(1, '04199999')]),
])
