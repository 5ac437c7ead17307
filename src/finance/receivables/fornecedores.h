#pragma once
// The supplier registry declared over the registry form: one CNPJ form (the slash before the
// branch) for the editor and the search, both names required (the trade name first), the public
// CNPJ look-up filling the company's data, and a supplier kept while payables, payments, goods
// receipts, fixed expenses or products name it. The station's customer-registry settings are one
// row edited in memory: "&Confirmar" (or Esc) writes it, "C&ancelar" discards the changes.

#include "registries/clientes/historico.h"
#include "registries/declaracao.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

namespace registries {
class ControladorRegistro;
}

namespace ContasReceber {

extern const QString kInformeFantasia;  // "Informe o  nome Fantasia para continuar!"
extern const QString kInformeRazao;     // "Informe o Razão Social para continuar!"

registries::RegistroDeclaracao CadastroFornecedores();

// The editors' values from a confirmed public look-up (street with its number, the complement into
// the note); the CNPJ itself is not copied.
QVariantMap DadosFornecedor(const QVariantMap& empresa);
// The look-up button: while editing, asks the public register for the typed CNPJ and fills the
// editors; false when nothing changed.
bool ConsultarFornecedor(registries::ControladorRegistro& c);

// The supplier's "Financeiro" page: "Contas Pagas" (its payment batches not reversed), "Contas a
// Pagar" (its open payables) and "Contas em Atraso" (those due before `hoje`), read only.
inline constexpr int kAbasFinanceiroFornecedor = 3;
registries::AbaHistorico AbaFinanceiroFornecedor(int aba);
QList<QVariantMap> ConsultaFinanceiroFornecedor(int aba, int codigoFornecedor, const QDate& hoje, QSqlDatabase db);

// The station's customer-registry settings.
struct ParametrosClientes {
    bool obrigaCpfCnpj = false;
    bool obrigaEndereco = false;
    bool obrigaTelefone = false;
    bool pedirSenhaParaAlterar = false;
    bool adicionarColunasContaPagas = true;
    static ParametrosClientes Ler(QSqlDatabase db, int estacao);  // the defaults when the station has no row
    // Writes the station's row (inserted when missing); the two text flags as "True"/"False".
    void Gravar(QSqlDatabase db, int estacao) const;
};

}  // namespace ContasReceber
