#pragma once

#include <QString>

// Cuts a text into pieces at a one-character delimiter, one piece per call:
//   CToken token(path); token.SetDelimiters("\\");
//   while (token.MoreTokens(FALSE)) piece = token.GetNextToken();
// A text with k delimiters gives k + 1 pieces (empty ones included); a text with none gives
// no piece at all.
class CToken {
 public:
  explicit CToken(QString text);
  virtual ~CToken() = default;

  virtual QString GetNextToken();
  // Whether another piece is available; with skip_final_piece the piece after the last
  // delimiter does not count.
  virtual bool MoreTokens(bool skip_final_piece);
  void SetDelimiters(QString delimiter);

 private:
  QString m_strRest;                      // the part of the text not yet handed out
  QString m_strDelimiter = QStringLiteral(" ");
  int m_bFinalPiece = 0;                  // 1 while the piece after the last delimiter is due
};
