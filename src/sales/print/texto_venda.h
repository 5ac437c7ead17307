#pragma once
// The pieces every 48-column text print of a sale is made of: aligned columns (trimmed, padded and
// cut as the cash vouchers do), money "#,##0.00", quantities in their shortest form, the font
// command of the station's density setting, the store's header lines, the notes block and the
// instalment lines. Each print is a list of writes (one per line, each ending in CR LF, and the
// printer commands on their own), so tests compare bytes.

#include "cash/comprovantes.h"
#include "sales/print/registro.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace UFuncoesVendas::texto {

using Escritas = UFuncoesCaixa::Escritas;

extern const QByteArray kReset;     // ESC @
extern const QByteArray kCorte;     // ESC m
extern const QByteArray kCorteFim;  // ESC w

QString L(const QString& t, int n);
QString R(const QString& t, int n);
QString C(const QString& t, int n = 48);
QString Tracos(int n);
QString Dinheiro(Currency v);          // "#,##0.00"
QString Quantidade(const Decimal& q);  // shortest form, decimal comma
QString Data(const QDate& d);          // dd/MM/yyyy
QString Hora(const QTime& t);          // HH:mm:ss

// One line ending in CR LF; a blank line.
QByteArray Ln(const QString& t);
QByteArray Branco();
void Brancos(Escritas& e, int n);

// ESC @ and the font of the density setting ("02" compact, "03" compact bold).
Escritas Inicio(const QString& porta);

// The store as the sale prints show it (the station's fiscal parameter row).
struct Empresa {
    QString fantasia, logradouro, numero, telefone, cnpj;
    static Empresa Ler(QSqlDatabase db);
};
// Name, "street,number" and phone, each centred.
void CabecalhoEmpresa(Escritas& e, const Empresa& emp);

// The notes of a sale, when any of OBS1 to OBS4 is filled: the title, a rule and each note trimmed
// on up to two lines of 48 (an empty one as a blank line).
void Observacoes(Escritas& e, const Registro& venda);

// The instalments of a sale on credit, numbered in order, today's marked as the paid entry.
// marca: what follows the number ("§- " on the receipt, "º -" on the optical order).
void LinhasParcelas(Escritas& e, const std::vector<Registro>& parcelas, const QDate& hoje, const QString& marca);

// The label of the "other" payment: "Outros.......: ", a short description dotted to 15 columns.
QString RotuloOutros(const QString& descricao);

}  // namespace UFuncoesVendas::texto
