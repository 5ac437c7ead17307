#pragma once
// What the registries need of the application shell and of subsystems not built yet, behind one
// small interface whose defaults do nothing (a manager check that refuses, a look-up that finds
// nothing, features that say they are not available). The shell installs its own when it lands.

#include "platform/interlocutor.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace registries {

// One look-up dialog's configuration: table, key, search column, selected columns, fixed filter
// (from the program's own texts, never typed), title.
struct DefinicaoPesquisa {
    DefinicaoPesquisa() = default;
    DefinicaoPesquisa(QString tabela_, QString chave_, QString colunaPesquisa_, QString colunas_, QString filtro_,
                      QString titulo_ = {})
        : tabela(std::move(tabela_)), chave(std::move(chave_)), colunaPesquisa(std::move(colunaPesquisa_)),
          colunas(std::move(colunas_)), filtro(std::move(filtro_)), titulo(std::move(titulo_))
    {
    }
    QString tabela;
    QString chave;
    QString colunaPesquisa;
    QString colunas;
    QString filtro;
    QString titulo;
    QStringList descricoes;  // column captions, in the order of colunas (empty: the column names)
    bool avancada = false;   // the advanced search (any column, by part of the text)
};

class ServicosShell {
public:
    virtual ~ServicosShell() = default;
    // The manager release: true when the user is a manager or a manager's password was given.
    virtual bool VerificaUsuarioGerente() { return false; }
    // The login name of the current user (empty before login).
    virtual QString UsuarioAtual() { return {}; }
    // The look-up dialog: the chosen row's columns, or nothing when abandoned.
    virtual std::optional<QVariantMap> Pesquisar(const DefinicaoPesquisa&) { return std::nullopt; }
    // The caption of the main menu's mechanic item ("E&letricista" turns the mechanics' registry
    // into the electricians').
    virtual QString LegendaMenuMecanico() { return {}; }
    // Features of other subsystems the customer registry calls.
    virtual void ReimprimirVenda(int numero);
    virtual void FichaCliente(int codigo);
    // The public look-up of a company (the CNPJ dialog): the fields the user confirmed, by the
    // customer registry's column names (nome, fantasia, endereco, numero, complemento, bairro, cep,
    // telefone, email) and the state's and city's texts (uf, municipio); nothing when abandoned. The
    // customer, supplier and carrier registries call it alike. A person's look-up is not available.
    virtual std::optional<QVariantMap> ConsultaPublica(bool empresa, const QString& documento);
    virtual void ConsultaBureau(const QVariantMap& cliente);
    virtual void Mapa(const QVariantMap& cliente);
    // The webcam dialog for a registry ("C" customers, "A" animals, "V" sellers): the JPEG file it
    // captured, which the registry fits and loads; empty when none.
    virtual QString WebCam(const QString& aux);

    // Whom the defaults tell what is missing: the program's boxes unless the caller hands another.
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

// The services in use (never null); nullptr restores the defaults.
ServicosShell& Shell();
void SetShell(ServicosShell* servicos);

// The notice of a feature this version does not have yet.
void Indisponivel(const QString& recurso, platform::Interlocutor& quem);

}  // namespace registries
