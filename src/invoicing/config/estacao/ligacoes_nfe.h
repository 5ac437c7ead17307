#pragma once
// The fiscal parameters window's pages as data (the shared settings bindings over parametros_nota)
// and the binding source over TEditorParametrosNFE: each control's value and change, the rules the
// window keeps between fields (city codes looked up, the NFC-e/SAT switch, the auto-login fields,
// the partner page's lock, read-only fields) and the lists taken from the installation.

#include "invoicing/config/estacao/editor_parametros.h"
#include "shell/principal/parametros/ligacoes.h"

#include <functional>
#include <vector>

namespace fiscalconfig {

// "Emitente", "Geral", "Fiscal/SAT", "Fiscal/NFe", "Fiscal/NFCe", "Fiscal/NFSe", "Fiscal/CTe/MDFe",
// "Contador", "Parceiro", "Farmácia".
const std::vector<parametros::Pagina>& PaginasParametrosNFE();

// The emitter columns "Importar Configurações" copies from another row, in their order.
const QStringList& ColunasImportadasEmitente();

// The CNPJ field's caption and mask for a person type ('F': CPF).
struct MascaraDocumento {
    QString legenda, mascara;
};
MascaraDocumento MascaraDoEmitente(const QString& pessoa);

class TLigacoesNFE : public parametros::FonteLigacoes {
public:
    explicit TLigacoesNFE(TEditorParametrosNFE& editor);

    QSqlDatabase Banco() const override { return editor_.Banco(); }
    const std::vector<parametros::Pagina>& Paginas() const override { return PaginasParametrosNFE(); }
    QVariant Valor(const QString& tabela, const parametros::Ligacao& l) const override;
    QString Definir(const QString& tabela, const parametros::Ligacao& l, const QVariant& valor) override;
    bool Habilitado(const QString& tabela, const QString& coluna) const override;
    QStringList Itens(const parametros::Ligacao& l) const override;
    bool SegredoGuardado(const QString& tabela, const QString& coluna) const override;

    // Through the column's binding (the first one).
    QVariant Valor(const QString& coluna) const;
    QString Definir(const QString& coluna, const QVariant& valor);
    static const parametros::Ligacao& Campo(const QString& coluna);

    // Copies the emitter columns of a chosen row (column → value) into the copy.
    void ImportarEmitente(const QVariantMap& linha);

    TAcessoParceiro& AcessoParceiro() { return parceiro_; }

    // The question of the NFC-e/SAT switch (Yes: true); none asked when unset (No).
    std::function<bool(const QString&)> perguntar;
    // The installed printers and the users' logins (the installation's lists by default).
    std::function<QStringList()> impressoras;
    std::function<QStringList()> usuarios;

private:
    void regraNFCeSAT(const QString& coluna);
    QString cidade(const QString& coluna, const QVariant& codigo);

    TEditorParametrosNFE& editor_;
    TAcessoParceiro parceiro_;
    bool autologinLiberado_ = false;
};

}  // namespace fiscalconfig
