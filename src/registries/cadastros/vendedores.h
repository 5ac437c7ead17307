#pragma once
// The seller registry and its working-hours grid. The identification number and the pharmacy
// password are typed into fields that are no columns (never filled from the row): on save the
// number is stored as its keyed hash, unique among sellers, and the password protected. The number
// is typed on the page "Geral" or, as "Senha PDV", on the page "PDV": the two fields are one value.

#include "registries/cadastros/cadastros.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

namespace registries {

class ControladorRegistro;

extern const QString kSenhaIdentificador;  // the field of the identification number
extern const QString kSenhaPdv;            // "Senha PDV": the same number, typed on the page "PDV"
extern const QString kSenhaFarmacia;       // the field of the pharmacy password

RegistroDeclaracao CadastroVendedores();

// One row of the working-hours grid of a seller.
struct HoraGrade {
    int chave = 0;  // 0: a new row
    QDate data;
    QString horaEntrada;
};

QList<HoraGrade> GradeHoras(const QVariant& vendedor, QSqlDatabase db);
// Saves a row for the current seller (browsing only), the seller's code and name copied into it;
// without a current seller, "Funcionario não selecionado !".
bool GravarHoraGrade(ControladorRegistro& vendedores, const HoraGrade& linha);
// Deletes a row of the current seller after the question.
bool ExcluirHoraGrade(ControladorRegistro& vendedores, int chave);

}  // namespace registries
