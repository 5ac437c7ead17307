#pragma once
// The customer registry's rules over the registry form: new-row defaults, person type, CPF, CNPJ
// and state registration checks, duplicates among other customers, the station's mandatory
// fields, the foreign customer, the store credit released by a manager (checked at save), the
// yearly renewal, links to collector, partner and seller, address look-ups and completion, the
// photo, and the search column and text kept per user. The form is a thin widget over this class.

#include "registries/controlador.h"

#include <QDate>
#include <QSqlDatabase>

#include <QSqlQuery>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace registries {

// The station's customer settings (parametros_clientes); the address and telephone flags are kept
// as the texts "True"/"False".
struct ParametrosCliente {
    bool obrigaCpfCnpj = false;
    bool obrigaEndereco = false;
    bool obrigaTelefone = false;
    bool pedirSenhaParaAlterar = false;
    bool adicionarColunasContaPagas = true;
};
ParametrosCliente LerParametrosCliente(int estacao, QSqlDatabase db);

inline const QString kSemVinculo = QStringLiteral("SEM NENHUM VINCULO");
inline const QString kGrupoPesquisaClientes = QStringLiteral("QVR - Cadastro de clientes");

class CadastroClientes {
public:
    // hoje: the clock (today's date), injectable.
    explicit CadastroClientes(QSqlDatabase db, std::function<QDate()> hoje = {});
    ~CadastroClientes();

    ControladorRegistro& Controlador() { return *controlador_; }
    const ParametrosCliente& Parametros() const { return parametros_; }
    QDate Hoje() const { return hoje_(); }

    // Showing the form: the columns, the station's settings, the saved search column and text.
    void Abrir();
    int OpcaoPesquisaSalva() const { return opcaoSalva_; }
    QString ChavePesquisaSalva() const { return chaveSalva_; }
    // Runs the search and keeps its column and text for this user; an empty text lists the
    // customers by the column, a page at a time (as the form opens).
    bool Pesquisar(int opcao, const QString& chave);

    // Leaving an editor during an insert or change (cpf, cnpj, ie, credito_compra). False when what
    // the editor holds was refused (its warning told, the focus asked back on it).
    bool AoSairCampo(const QString& coluna);

    // The renewal button: a year more, a second renewal in one month only after a yes.
    bool Renovar();
    // The street or district proposed while typing: the first registered value that begins with
    // the typed text, or an empty text.
    QString Completar(const QString& coluna, const QString& digitado) const;
    // The street (or district) look-up: copies the chosen address into the customer.
    bool EscolherEndereco(bool bairro);
    // The photo from a file (outside an edit asks to start one first).
    bool CarregarFoto(const QString& arquivo);

    // Buttons that call other subsystems.
    void BuscarDadosPublicos();
    void ConsultarBureau();
    void Mapa();
    void FichaCliente();
    void WebCam();

    // The vehicles page: the customer's code for which a new vehicle is to be started, after the
    // page's questions (saving a pending edit first); nothing when the user declined.
    std::optional<int> IniciarVeiculo();

    int TotalClientes() const;
    // A row painted as irregular in the grid (credit negative or listed at the bureau).
    static bool SituacaoIrregular(const QVariantMap& linha);

    // Whom its refusals are told and its questions asked: the program's boxes unless the caller
    // hands another. The registry's controller tells and asks through the same one.
    void usarInterlocutor(platform::Interlocutor& i) { controlador_->usarInterlocutor(i); }
    platform::Interlocutor& interlocutor() const { return controlador_->interlocutor(); }

private:
    RegistroDeclaracao declaracao();
    std::optional<Recusa> validar();
    bool documentoRepetido(const QString& coluna, bool deOutros);
    bool conferirCredito();

    QSqlDatabase db_;
    std::function<QDate()> hoje_;
    // the completion runs on every key: one statement per column, prepared once
    mutable std::map<QString, std::unique_ptr<QSqlQuery>> completar_;
    std::unique_ptr<ControladorRegistro> controlador_;
    ParametrosCliente parametros_;
    int opcaoSalva_ = 0;
    QString chaveSalva_;
};

}  // namespace registries
