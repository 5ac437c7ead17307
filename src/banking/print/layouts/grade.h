#pragma once
// The pieces every slip layout declares its bands with: the bank's head (logo, number box, rules),
// the standard compensation-slip grid (descriptive boxes at the left, the value column at the right,
// instructions with the PIX QR code, payer and final beneficiary, barcode), the delivery-reason
// boxes, and the keeping of the control names a layout builds from a base and a suffix.

#include "banking/print/layouts/declaracao.h"

namespace LayoutsBoleto {

// A name made once for the life of the declarations.
const char *NomeGuardado(const QByteArray &nome);
const char *Nome(const char *base, const char *sufixo);

// Logo at x, the bank number box beside it between two rules (30 px bold by default).
void CabecalhoBanco(Banda &b, const char *logo, const char *numero, double x = 0, double px = 30, double largura = 118, double y = 0);

struct OpcoesGrade {
    const char *sufixo;
    double x = 0, y = 40, largura = 746, larguraValor = 172;
    double fonteInstrucoes = 9;
    double escala = 1;          // rows and contents of a smaller slip (the thermal roll)
    double alturaPagador = 52;
    double folgaBarras = 8;
    const char *legendaCodigo = "Agência / Código Beneficiário";
    const char *legendaNumeroDocumento = "Número do Documento";
    const char *legendaEspecieDoc = "Espécie Doc.";
    const char *legendaEspecie = "Espécie";
    const char *legendaInstrucoes = "Instruções (Texto de responsabilidade do beneficiário.)";
    std::vector<const char *> valores = {"( - ) Desconto", "( - ) Outras Deducoes / Abatimento", "( + ) Mora / Multa / Juros",
                                         "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
    Campo vencimento = &CamposBoleto::vencimento;
    Campo enderecoCedente = &CamposBoleto::enderecoCedente;
    bool enderecoCedente8ou9 = false;  // 9 pt below 74 characters, else 8 pt
    Campo aceite = &CamposBoleto::aceite;
    Campo dataProcessamento = &CamposBoleto::dataProcessamento;
    Campo carteira = &CamposBoleto::carteira;
    Campo especie = &CamposBoleto::especie;
    Campo valor = &CamposBoleto::valor;
    Campo instrucoes = &CamposBoleto::instrucoes;
    Campo pagador2 = &CamposBoleto::enderecoPagador;
    Campo pagador3 = nullptr;
    Campo avalista = &CamposBoleto::linhaAvalista;
    Campo enderecoAvalista = &CamposBoleto::enderecoAvalista;
    bool cipSempre = false;            // false: only for the banks that print it
    const char *qr = nullptr;
    double qrLado = 80;
    const char *barras = nullptr;
    double alturaBarras = 58;
    const char *autenticacao = "Autenticação Mecânica - Ficha de Compensação";
};

// Declares the grid into the band; returns the bottom of what it declared.
double GradeCompensacao(Banda &b, const OpcoesGrade &o);

// The stub of a booklet or thermal slip, top to bottom: parcel, due date, beneficiary code, species,
// value and the empty value boxes, document and nosso número, then the beneficiary, payer and bank
// guidance memos and the stub's fixed texts.
struct OpcoesCanhoto {
    double x, y, largura, linha;
    const char *parcela, *totalParcelas, *vencimento, *codigo, *valor, *documento, *nossoNumero;
    const char *memoCedente, *memoPagador, *cpf, *orientacoes;
    const char *legendaCodigo, *legendaEspecie, *legendaValor, *legendaDocumento, *legendaNossoNumero;
    std::vector<const char *> valores;
    Campo cedente, pagador, cpfPagador;
    double px = 9;
};
double CanhotoBoleto(Banda &b, const OpcoesCanhoto &o);

// "Motivo de nao entrega" over its nine check boxes, the receipt's date and signature lines.
// The signature rows' lines at y + `primeiraAssinatura` and that + `entreAssinaturas`.
void MotivosEntrega(Banda &b, double x, double y, double largura, const char *titulo, const char *recebemos,
                    const char *caracteristicas, double primeiraAssinatura = 38, double entreAssinaturas = 24);

}  // namespace LayoutsBoleto
