#pragma once
// TFrmCartaCorrecaoNfe: the correction letters of the desk's current note. "Nova CCe" sends a new
// letter (through the desk's call, so the worker and its waiting panel serve it); "Correções desta
// Nota" lists the note's stored letters and prints, turns into PDF or mails the one focused. The
// texts typed and the folders chosen go through injectable prompts, as on the desk.

#include "invoicing/nfe/transmissao_nfe.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace nfedesk {

class TFrmCartaCorrecaoNfe : public QDialog {
    Q_OBJECT
public:
    // The letter sent by the desk (nothing when its worker is busy).
    using Enviar = std::function<std::optional<ResultadoNFe>(const QString& correcao)>;
    using PedirTextoInicial =
        std::function<std::optional<QString>(const QString& legenda, const QString& rotulo, const QString& inicial)>;
    using PedirPasta = std::function<QString(const QString& legenda)>;

    // copiaSuporte: the support mailbox a mailed letter is copied to (empty: none).
    TFrmCartaCorrecaoNfe(TransmissaoNFe& gerencia, int numero, Enviar enviar, QString assunto, QString mensagem,
                         QString copiaSuporte = QString(), QWidget* parent = nullptr);

    void SetPedirTextoInicial(PedirTextoInicial f) { m_pedirTextoInicial = std::move(f); }
    void SetPedirPasta(PedirPasta f) { m_pedirPasta = std::move(f); }
    void SetDefinirPastaPDF(std::function<void(const QString&)> f) { m_definirPastaPDF = std::move(f); }
    // The parameters let the user type the mail's subject and message (as for the NF-e's mail).
    void SetAlterarTextos(bool alterar) { m_alterarTextos = alterar; }

    QTabWidget* paginas;
    QPlainTextEdit* correcao;
    QLabel *sequencia, *cpfCnpj, *numeroNota, *chave, *razaoSocial, *dataCorrecao, *mensagemEmail, *regra;
    QPushButton* transmitir;
    QTableWidget* correcoes;
    QPushButton *gerarPdf, *imprimir, *enviarEmail;

    void TransmitirClick();
    void ImprimirClick(bool pdf);
    void EnviarEmailClick();
    // The grid read again from the stored letters.
    void MostrarCorrecoes();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* paginaNova();
    QWidget* paginaCorrecoes();
    int seqFocada() const;
    TransmissaoNFe& m_gerencia;
    int m_numero;
    Enviar m_enviar;
    QString m_assunto, m_mensagem, m_copia;
    PedirTextoInicial m_pedirTextoInicial;
    PedirPasta m_pedirPasta;
    std::function<void(const QString&)> m_definirPastaPDF;
    bool m_alterarTextos = false;
};

}  // namespace nfedesk
