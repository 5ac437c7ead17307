#pragma once
// "Manifestação do Destinatário": the NF-e issued to the company in a period, coloured by the
// answer given to each; the national distribution queried from the last NSU ("Consultar"), a
// note's XML added to the list ("Importar XML", after the goods receipt's checks), the answer sent
// ("Transmitir") and an acknowledged or confirmed note downloaded into a chosen folder.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class RIDOzNFe;

namespace Manifestacao {

// What the window asks of the program (tests give their own).
struct ServicosManifestacao {
    std::function<RIDOzNFe*()> componenteNFe = [] { return static_cast<RIDOzNFe*>(nullptr); };
    QString cnpj;   // the company's (emitente_cnpj)
    int cUF = 0;    // the company's state code
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    std::function<QString(QWidget*)> escolherXml = [](QWidget*) { return QString(); };
    std::function<QString(QWidget*)> escolherPasta = [](QWidget*) { return QString(); };
    // The manager's release of a note whose signature or authorisation is missing.
    std::function<bool()> liberarGerente = [] { return false; };
};

class TFrmManifestodestinatario : public QWidget {
    Q_OBJECT
public:
    enum Coluna { cEmissao, cNumero, cValor, cCnpj, cRazao, cTipo, cSituacaoNfe, cSituacaoManif, cProtocolo, cInclusao,
                  cDataInclusao, kColunas };

    TFrmManifestodestinatario(QSqlDatabase db, ServicosManifestacao servicos, QWidget* parent = nullptr);

    QTableWidget* Lista() const { return lista_; }
    QComboBox* Escolha() const { return escolha_; }
    QPlainTextEdit* Justificativa() const { return justificativa_; }
    QLineEdit* Chave() const { return chave_; }
    QTabWidget* Paginas() const { return paginas_; }

    void Listar();
    void Consultar();
    void ImportarXml();
    void Transmitir();
    void Baixar();
    // The row of a key made current (false: not listed in the period).
    bool Selecionar(const QString& chave);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void linhaAtual();
    int pkAtual() const;
    RIDOzNFe* componente();

    QSqlDatabase db_;
    ServicosManifestacao servicos_;
    std::vector<int> pks_;
    std::vector<QString> chaves_;
    QDateEdit* de_;
    QDateEdit* ate_;
    QPushButton* consultar_;
    QTabWidget* paginas_;
    QTableWidget* lista_;
    QTableWidget* eventos_;
    QLineEdit* chave_;
    QLabel* numero_;
    QLabel* emitente_;
    QLabel* emissao_;
    QComboBox* escolha_;
    QPlainTextEdit* justificativa_;
    QPushButton* transmitir_;
    QPushButton* baixar_;
};

}  // namespace Manifestacao
