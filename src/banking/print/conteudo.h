#pragma once
// What a slip prints of a title, computed once per title before any band is laid out: each rule that
// every layout fills the same way (bank number, beneficiary line, dates, money, species, aceite,
// CPF/CNPJ, instructions, addresses, final beneficiary) is one function here, and the layouts name
// the fields of `CamposBoleto` they show. A title whose bank refuses its barcode stops the print
// naming the title: no slip is drawn that could not be paid.

#include "banking/core/boleto.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

class RIDOzBoletoFCClass;

namespace ConteudoBoleto {

QString NumeroBanco(int numero, int digito);
QString LinhaBeneficiario(const RIDOzCedente &c);
QString RotuloDocumento(RIDOzPessoa pessoa);
// "dd/MM/yyyy"; empty when the date is not set (no box prints 30/12/1899).
QString Data(TDateTime d);
QString DataProcessamento(const RIDOzTitulo &t, const QDate &hoje);
// ",0.00" with "." thousands and "," decimals; `vazioSeNaoPositivo` empties a value <= 0.
QString Dinheiro(Currency valor, bool vazioSeNaoPositivo = false);
QString Especie(const RIDOzTitulo &t);
QString CpfCnpj(const QString &numero);
QStringList Instrucoes(const RIDOzBoleto &b, const RIDOzTitulo &t);
QString EnderecoLongo(const QString &logradouro, const QString &numero, const QString &complemento,
                      const QString &bairro, const QString &cidade, const QString &uf, const QString &cep);
QString EnderecoPagador(const RIDOzSacado &s);
QString EnderecoAvalista(const RIDOzSacadoAvalista &a);
// Empty when the payer has no final beneficiary.
QString LinhaAvalista(const RIDOzSacado &s);
QString EnderecoCedente(const RIDOzCedente &c);
// The parts that have text, each after its separator (none before the first): an empty part goes
// with its separator, so an address without some parts prints no ", , /".
QString JuntarPartes(std::initializer_list<std::pair<QString, QString>> partes);
// "002 /" and "012" of a booklet's parcel boxes.
QString Parcela(int parcela);

}  // namespace ConteudoBoleto

// Every text a layout prints of one title.
struct CamposBoleto {
    QString numeroBanco, logoBanco;
    QString localPagamento, vencimento;
    QString linhaCedente, enderecoCedente, nomeCedente, nomeCedenteMaiusculas, cnpjCedente;
    QString codigoCedente, dataDocumento, numeroDocumento, especieDoc, aceite, dataProcessamento;
    QString nossoNumero, usoBanco, carteira, carteiraTitulo, especie, valor, valorSempre, valorPix;
    QString instrucoes, orientacoes, detalhamento;
    QString nomePagador, enderecoPagador, cpfCnpjPagador, linhaPagadorDocumento;
    QString linhaAvalista, enderecoAvalista;
    QString codigoBarras, linhaDigitavel, emv, cip, parcela, totalParcelas;
    // the booklet, receipt-on-top, thermal and A5 layouts
    QString enderecoCedenteEspacos, enderecoCedenteEntrega, enderecoCedentePix, cedenteComEndereco, beneficiarioCarne;
    QString pagadorRotulo, cpfPagadorRotulo, enderecoPagadorCarne, enderecoPagadorRua, cidadePagadorCep;
    QString avalistaCarne, avalistaTermica, nomeAvalista, carteiraRecTopo, dataProcessamentoArmazenada, aceiteTitulo;
    // the invoice layouts
    QString enderecoCedenteDet, cidadeCedenteDet, enderecoCedenteDetSlip, valorRS, competencia;
    QString pagadorComDocumento, enderecoPagadorDet, enderecoPagadorDetCep, cidadePagadorDet, cidadePagadorDetSlip;
    QString fantasia, remetente, remetenteEndereco, cedenteBairro, cedenteCidadeUF, cedenteCep;
    QString destinatarioEndereco, pagadorBairro, pagadorCidadeUF, pagadorCep;
    QString descontoServicos, instrucoesServicos;
    QString reais = QStringLiteral("R$");
    QByteArray logoEmpresa;  // the file's bytes, empty when there is none
    bool temOrientacoes = false;
    bool verso = false;
};

// The fields of the title at `indice`; raises, naming the title, when its bank refuses the barcode.
CamposBoleto MontarCamposBoleto(RIDOzBoletoFCClass &fc, const RIDOzBoleto &b, int indice, const QDate &hoje);
