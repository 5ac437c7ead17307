#pragma once
// The CNAB 400 of the ASBACE banks (Banestes, Banese): one header, one detail per title ("P6" and the
// days for a protest, the fine as a rate) and one reader (the occurrence's date as credit date, the
// file's inscription and account code checked against the beneficiary and kept apart). A bank gives
// only what differs: its account code, how the CPF and the nosso número are padded, the interest
// fields, the carteira code, where its motives are and what "received" is.

#include "banking/core/bancoclass.h"
#include "banking/core/cnab/registro.h"

struct LayoutAsbace400 {
    QString banco;            // the records' names ("Banestes 400")
    QString numero;           // "021"
    QString nome;             // the bank's name in the header, 8 characters
    // The beneficiary's account code (header 27-37, detail 18-28), 11 digits at most.
    FuncaoLeve<QString(const RIDOzBancoClass &)> codigoConta;
    // The code ends in the account's digit (a take-over of the file's beneficiary splits it off).
    bool codigoComDigito = false;
    // A CPF written with zeros behind it (else zero-filled on the left).
    bool cpfZerosAtras = false;
    // The nosso número and its digit(s) (63-72), and how they are padded.
    FonteCampo nossoNumero;
    FormatoCampo formatoNossoNumero = FormatoCampo::Zeros;
    // The interest type (161) and its figure (162-173).
    FonteCampo tipoJuros, juros;
    // The carteira code (108): refuse, naming the title, one without a code.
    FonteCampo carteira;
    // The motives of a return detail: position and count of the two-character codes.
    int inicioMotivos = 319, motivos = 5;
    // The received value: the paid value less the collection expense (else the paid value itself).
    bool recebidoMenosDespesa = false;
};

RegistroCnab CabecalhoAsbace400(const LayoutAsbace400 &l);
RegistroCnab DetalheAsbace400(const LayoutAsbace400 &l);
// The reader; a file of a header alone has no titles.
void LerRetornoAsbace400(const RIDOzBancoClass &banco, LeituraRetorno &leitura, const LayoutAsbace400 &l);
