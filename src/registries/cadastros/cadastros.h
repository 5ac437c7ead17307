#pragma once
// The registries declared over the registry form: each function gives one registry's declaration
// (table, key, fields, flags, hooks). The catalogue lists them by form class for the shell's form
// registry. The customer registry, which keeps state of its own, is in clientes/.

#include "registries/declaracao.h"
#include "registries/foto.h"

#include <QList>

#include <array>
#include <optional>

#include <functional>

namespace registries {

// The simple registries.
// The rows that hold a customer or a seller: sales, receivables, orders, appointments, notes.
QList<Dependente> DependentesCliente();
QList<Dependente> DependentesVendedor();

RegistroDeclaracao CadastroMedico();
RegistroDeclaracao CadastroTabelaPreco();
RegistroDeclaracao CadastroCobradores();
RegistroDeclaracao CadastroConvenios();
RegistroDeclaracao CadastroMarca();
RegistroDeclaracao CadastroMecanico();
RegistroDeclaracao CadastroGrupoClientes();
RegistroDeclaracao CadastroLaboratorio();
RegistroDeclaracao CadastroMarcaVeiculo();
RegistroDeclaracao CadastroEspecie();
RegistroDeclaracao CadastroRaca();

// The product classification registries and the address book.
RegistroDeclaracao CadastroGrupo();
RegistroDeclaracao CadastroSubGrupo();
RegistroDeclaracao CadastroCores();
RegistroDeclaracao CadastroTamanhos();
RegistroDeclaracao CadastroUnidadeMedida();
RegistroDeclaracao CadastroEnderecos();

// Fixed assets, departments with this station's printers, vehicles (standalone or embedded in
// another form: each call is a registry of its own).
RegistroDeclaracao CadastroBens();
RegistroDeclaracao CadastroDepartamentos();
RegistroDeclaracao CadastroVeiculos(bool embutido = false);
// The service catalogue that budgets, service orders, the agenda, the hotel and the sale read.
RegistroDeclaracao CadastroServico();
// The agenda's service types (blocked weekdays) and studios.
RegistroDeclaracao CadastroTiposServicosAgenda();
RegistroDeclaracao CadastroStudiosAgenda();
// The hotel's rooms (keyed by their number).
RegistroDeclaracao CadastroApartamentos();

// The instalment plans, whose key is the description their days give ("ENT/ 30/ 60 DIAS"), and the
// first blank day (1-based) that has a filled day after it. Not in the catalogue (its key is not a
// typed name): the program opens its form over the declaration itself.
RegistroDeclaracao CadastroParcelas();
QString DescricaoParcelas(const std::array<int, 36>& dias);
std::optional<int> LacunaParcelas(const std::array<int, 36>& dias);

struct RegistroCatalogo {
    QString classe;
    QString titulo;
    RegistroDeclaracao (*declaracao)();
};

// Every registry above by its form class, in menu order.
const QList<RegistroCatalogo>& Catalogo();
const RegistroCatalogo* RegistroDaClasse(const QString& classe);

// Helpers the declarations share.
RegistroDeclaracao Declaracao(const QString& classe, const QString& titulo, const QString& tabela,
                              const QString& chave = QStringLiteral("codigo"));
CampoDeclarado CampoCodigo(const QString& rotulo = QStringLiteral("Código"));
CampoDeclarado CampoTexto(const QString& coluna, const QString& rotulo, int limite = 0);
CampoDeclarado CampoNumero(const QString& coluna, const QString& rotulo, Editor editor = Editor::Decimal);
// The first column of the first row of a fixed statement with one bound parameter :nCod; empty
// when there is no row.
QString NomePorCodigo(const QString& sql, const QVariant& codigo, QSqlDatabase db);
// A code typed as text: the whole number, or nothing when it is not one.
std::optional<qint64> CodigoDigitado(const QVariant& texto);
// The code typed when it can be a linked registry's code (an integer column): a longer figure (a
// barcode read into the field) is no row's code, and the server would refuse the look-up itself.
std::optional<qint64> CodigoDeRegistroDigitado(const QVariant& texto);

// The save check of a row tied to a row of another registry by a list (a breed to its species, a
// subgroup to its group): the list first, then the name, each with its warning; then the chosen
// row's name is copied as it is now (a later rename leaves the copy).
std::function<std::optional<Recusa>(ControladorRegistro&)> ValidaVinculoLista(const QString& colunaLista, const QString& semLista,
                                                                           const QString& semNome, const QString& colunaCopia);

// The photo button of a registry: outside an insert or change asks to start a change (and stops);
// during one, the picture of the file fitted into the box goes into the column.
bool CarregarFoto(ControladorRegistro& c, const QString& coluna, const QString& arquivo, QSize caixa = kCaixaFoto);

// The check of a typed code beside its name (a link to another registry's row): an empty code
// clears the name (or shows `textoVazio`); a code that is not a number, is beyond an integer (a
// barcode read into it) or that no row has warns "Código não encontrado!", sets the code to
// `codigoAoFalhar` (null: cleared), the name to `textoVazio`, and puts the focus back on the code;
// a found code shows the row's name. The name goes into the column `colunaNome`, or into the form
// state of that name when it is no column.
struct VerificacaoCodigo {
    QString colunaCodigo;
    QString colunaNome;
    QString sql;  // fixed, with the bound parameter :nCod; its first column is the name
    QString textoVazio;
    QVariant codigoAoFalhar;
    QString focoAoAchar;
    bool zeroEhVazio = false;     // the code 0 means no link
    QVariant codigoQuandoVazio;   // set into an empty code (invalid: left empty)
};
bool VerificaCodigo(ControladorRegistro& c, const VerificacaoCodigo& v);
VerificacaoCodigo Verificacao(const QString& colunaCodigo, const QString& colunaNome, const QString& sql,
                              const QString& textoVazio = {});

}  // namespace registries
